#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

class RobotsRules;
class SiteTree;
struct PageDirectives;

// Blocks a tree page that rules disallow before it is read: the page becomes BLOCKED
// (SiteTree::BlockPage) with the rule's text as its BLOCKING_RULE note. True when it was
// blocked; false, nothing changed, when the rules allow it (or it is no page, or was read).
// address: scratch for the page's address.
[[nodiscard]] bool BlockDisallowedPage(SiteTree& tree, const RobotsRules& rules, std::uint32_t page,
                                       std::u16string& address);

// Applies to a page that was just read and confirmed what it asks of crawlers: its robots
// flags are stored; a canonical address that names another page or directory of the site is
// filed (FROM_LINK), kept as the page's CANONICAL_ADDRESS note and leaves the page out of the
// map (MapExclusion::CANONICAL); a canonical address that names the page itself, or the
// directory whose index file the page is, changes nothing; a noindex leaves the page out of the
// map (MapExclusion::NOINDEX, which wins over CANONICAL). pageAddress: the address the page was
// read as (BuildUrl).
void ApplyPageDirectives(SiteTree& tree, std::uint32_t page, std::u16string_view pageAddress,
                         const PageDirectives& directives);

}  // namespace bw
