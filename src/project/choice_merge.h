#pragma once

#include <cstdint>

namespace bw {

class ProcessingLog;
class SiteTree;

// What a crawl run again found against the project's earlier tree, in pages.
struct MergeCounts {
    std::uint32_t newPages = 0;   // found now, not before: the crawl's defaults, marked new
    std::uint32_t keptPages = 0;  // found before and now: the user's choices carried over
    std::uint32_t gonePages = 0;  // found before, not now: listed as GONE, out of the map

    bool operator==(const MergeCounts&) const = default;
};

// Carries the project's earlier tree into the tree a crawl has just made of the same site
// (site names equal without regard to letter case), matching items by address:
//  - an item found in both gets the settings the user chose on the earlier one (its
//    userChoices: in the map or not, change frequency, priority) with their marks; the
//    others keep what the crawl gave them, and a page is no longer new;
//  - a page found only now is marked new (isNew);
//  - a page found only before is added as GONE (unreached image, visited, out of the map)
//    with its earlier record and the user's marks, save a choice to put it in the map; the
//    directories it needs are added with it, out of the map. Sibling lists are then sorted.
// The site's change frequency becomes the earlier one's. When the earlier tree is of
// another site, or empty, every page is new and nothing is carried over. A mirror of the
// crawled tree is told of none of it: the caller rebuilds its view after.
MergeCounts MergeChoices(const SiteTree& earlier, SiteTree& crawled);

// Makes `to` a copy of `from` without its GONE pages, and without the directories that held
// nothing else; answers the number of pages left out. `to` is unmirrored; a view of it is
// rebuilt after.
std::uint32_t CopyWithoutGonePages(const SiteTree& from, SiteTree& to);

// Logs the counts: "Pages against the project: N new, N kept, N gone".
void LogMergeCounts(ProcessingLog& log, const MergeCounts& counts);

}  // namespace bw
