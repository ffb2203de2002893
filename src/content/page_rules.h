#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

class ExclusionRules;
class RobotsRules;
struct ExclusionRule;
class SiteTree;
struct PageDirectives;

// Blocks a tree page that rules disallow before it is read: the page becomes BLOCKED
// (SiteTree::BlockPage) with the rule's text as its BLOCKING_RULE note. True when it was
// blocked; false, nothing changed, when the rules allow it (or it is no page, or was read).
// pageAddress: the page's address (BuildUrl).
[[nodiscard]] bool BlockDisallowedPage(SiteTree& tree, const RobotsRules& rules, std::uint32_t page,
                                       std::u16string_view pageAddress);

// The first of the user's "do not crawl" rules that matches the page at pageAddress (BuildUrl);
// nullptr when none does.
[[nodiscard]] const ExclusionRule* CrawlExclusionOf(const SiteTree& tree,
                                                    const ExclusionRules& rules,
                                                    std::u16string_view pageAddress);

// Blocks a tree page that one of the user's "do not crawl" rules matches before it is read:
// the page becomes BLOCKED (SiteTree::BlockPage), its exclusion MapExclusion::RULE, with the
// rule's text (ExclusionRuleText) as its BLOCKING_RULE note. True when it was blocked; false,
// nothing changed, when no such rule matches (or it is no page, or was read). pageAddress: the
// page's address (BuildUrl).
[[nodiscard]] bool BlockExcludedPage(SiteTree& tree, const ExclusionRules& rules,
                                     std::uint32_t page, std::u16string_view pageAddress);

// Leaves a page that was just read out of the map when one of the user's "leave out of the map"
// rules matches it: MapExclusion::RULE (over what the page asked for itself), the rule's text as
// its BLOCKING_RULE note. pageAddress: the address the page was read as (BuildUrl).
void ApplyMapExclusionRules(SiteTree& tree, const ExclusionRules& rules, std::uint32_t page,
                            std::u16string_view pageAddress);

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
