#pragma once

#include <cstdint>

namespace bw {

class CrawlProgress;
class DirectoryProbe;
class SiteTree;
struct LinkScan;

// What link extraction works on: the tree the links are filed into, the progress display that
// shows the page's scan and counts, the crawl's scan state, and what the crawl offers for
// resolving directory links. The referenced objects must outlive the call that receives this.
struct LinkTargets {
    SiteTree& tree;
    CrawlProgress& progress;
    LinkScan& scan;
    // The server to ask about directory and extension-less links; nullptr: none.
    DirectoryProbe* directoryProbe = nullptr;
    // Listing crawls (local, FTP) file every page before any link is read: this many links to
    // known pages are how those pages are reached, not repeats, and are not counted as such.
    // nullptr for a crawl that lists nothing.
    std::uint32_t* listedLinkAllowance = nullptr;
};

}  // namespace bw
