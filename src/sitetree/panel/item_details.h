#pragma once
// The texts the site-map panel shows for one item: type, state, link counts, last
// modification and priority. Pure functions of the item's record.

#include <cstdint>
#include <string>

#include "crawl/source_kind.h"
#include "sitetree/tree_types.h"

namespace bw {

// "SITE", "BRANCH" or "PAGE".
std::u16string ItemTypeText(ItemKind kind);
// A page's state as the selected source names it: HTTP shows UNREACHED as "INACCESSIBLE"
// and REACHED as "ACCESSIBLE"; FTP and LOCAL show LISTED as "UNLINKED" and REACHED as
// "LINKED"; every source shows GONE as "GONE". A new page (isNew) adds " (NEW)", or is
// "NEW" alone. Empty for every other state and for SITE and BRANCH items.
std::u16string ItemStateText(ItemKind kind, PageState state, bool isNew, SourceKind source);
// A link count in decimal, with a minus sign when negative.
std::u16string LinkCountText(std::int32_t count);
// year-month-day with at least 4, 2 and 2 digits (1999-03-09, 0987-01-02); empty when the
// record has no date.
std::u16string ModificationDateText(const PageInfo& page);
// The priority as a whole percentage, rounded to the nearest (0.57f gives 57), within 0..100.
int PriorityPercent(float priority);
// "1.00" for 100, otherwise "0." and at least two digits (5 gives "0.05").
std::u16string PriorityText(int percent);

}  // namespace bw
