#pragma once

// The tree's walks, sort and address filing written step by step as their descriptions
// read: scans of sibling lists and of the whole item array, no index. They serve as
// oracles for SiteTree on small random trees.

#include <cstdint>
#include <string>
#include <string_view>

#include "plain_tree.h"

namespace bw::test {

bool LiteralNextUnvisitedPage(const PlainTree& tree, std::uint32_t& page);
// Sets visited on the SITE item and branches as the walk passes them.
bool LiteralNextMapPage(PlainTree& tree, std::uint32_t& page);
// Placing a name after its equal, with a stack that grows as deep as the tree.
void LiteralSort(PlainTree& tree);
// Filing into the plain tree; empty segments are skipped, over-long parts are refused.
FilingResult LiteralAddAddress(PlainTree& tree, std::u16string_view address, AddressOrigin origin);

}  // namespace bw::test
