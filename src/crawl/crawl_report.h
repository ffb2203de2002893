#pragma once
// The entries with which every crawl driver ends its log, the same for every source.

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

class ProcessingLog;
class SiteTree;

// The pages of a crawled tree, as the summary counts them.
struct CrawlCounts {
    std::uint32_t found = 0;    // pages in the tree
    std::uint32_t reached = 0;  // read and confirmed
    std::uint32_t failed = 0;   // tried, but not read
    std::uint32_t blocked = 0;  // kept from by robots.txt, never tried
    std::uint32_t inMap = 0;    // what the map would hold: read and checked
};

// Counts the pages of tree (one pass over its items).
[[nodiscard]] CrawlCounts CountCrawledPages(const SiteTree& tree);

// Why a host cannot name a site ("a.io"): for a failed entry.
[[nodiscard]] std::u16string SiteNameFailureText(std::u16string_view host);

// Ends a crawl's log: "Stopped ..." when stopped, an entry saying that nothing was found when
// the tree holds no page (so there is no map to make), and the summary of the counts with the
// time the crawl took ("Summary: 5 pages found, 4 reached, 1 failed, 4 in the map; 0:00:03"),
// the blocked pages counted after the failed ones when there are any ("..., 1 failed, 2 blocked,
// 4 in the map; ...").
void LogCrawlEnd(ProcessingLog& log, const SiteTree& tree, bool stopped,
                 std::uint64_t elapsedMilliseconds);

}  // namespace bw
