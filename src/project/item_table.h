#pragma once

#include <string>

#include <sqlite3.h>

namespace bw {

class SiteTree;

// The item table of a project file: one row per item, depth first in sibling order
// (VisitDepthFirst), so that a row's depth places it under the last row one level above it
// and after the siblings before it. A row holds the item's name (relative to its parent),
// its record packed into few integers, and the map settings with the user's marks on them.

// Inserts a row for every item of tree into the empty item table. Failure: false.
[[nodiscard]] bool WriteItemTable(sqlite3* connection, const SiteTree& tree);

// Makes tree again from the item table (unmirrored; see DepthFirstBuilder), leaving its site
// change frequency as it is. Failure (the table cannot be read, or a row holds what no
// saved tree holds): false, the tree emptied, and problem says what was found.
[[nodiscard]] bool ReadItemTable(sqlite3* connection, SiteTree& tree, std::u16string& problem);

}  // namespace bw
