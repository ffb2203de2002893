#pragma once

#include <cstdint>

#include "content/link_batch.h"
#include "platform/internet/internet_session.h"
#include "platform/internet/url_request.h"

namespace bw {

class CrawlProgress;
class SiteTree;

// The source of a crawl, as chosen in the source panel.
enum class SourceKind : std::uint8_t { HTTP = 1, FTP = 2, LOCAL = 3 };

// The state that the crawls share beyond one call: owned by the application for the whole
// run and handed to every crawl driver. One thread only.
struct CrawlContext {
    // Links of the page being read to pages already in the tree; link extraction sets both
    // to 0 at the start of every page.
    std::uint32_t repeatedInnerCount = 0;
    std::uint32_t repeatedInnerNofollowCount = 0;
    // Listing crawls (local, FTP) set it to the number of pages listed before their page
    // phase; that many links to known pages are then not counted as repeats.
    std::uint32_t knownLinkAllowance = 0;
    // The kind of the running crawl; the source panel keeps it current.
    SourceKind sourceKind = SourceKind::HTTP;
    // The Internet session. Link extraction probes directory links through it while it is
    // open: the HTTP crawl opens it for its run, the FTP crawl for its connection; the local
    // crawl leaves it closed, so its probes fail. Whoever opens it closes it at the end.
    InternetSession internetHandle;
    // The request of the probe in hand; closed again before each probe returns.
    UrlRequest urlRequest;
    // Link extraction's batch of what a page's scan found; kept between pages for its
    // storage, empty between calls.
    LinkBatch linkBatch;
};

// What link extraction works on: the tree the links are filed into, the progress display
// that shows the page's scan and counts, and the shared crawl state. The referenced objects
// must outlive the call that receives this.
struct LinkTargets {
    SiteTree& tree;
    CrawlProgress& progress;
    CrawlContext& context;
};

}  // namespace bw
