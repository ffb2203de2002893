#pragma once

#include "crawl/crawl_environment.h"
#include "crawl/http_crawl_request.h"

namespace bw {

// Crawls the site at request.address over HTTP, on the calling thread: clears the log,
// opens an Internet session for the run (for the directory probe), tests the
// host, reads "/" and the typed start page, starts a new mirrored tree from what they name
// or link to, then fetches every unvisited page in turn, storing its date, filing and
// counting its links and confirming it. Every step is logged; the progress display shows the
// page loop.
//
// The progress display opens before the first connection. Every wait serves
// environment.control, and once it asks to stop the crawl ends at its next step as at its
// normal end, with a "Stopped" entry; what it found stays in the tree.
//
// True at the normal end: the progress display stays open with OK enabled, and the crawl is
// over when the user confirms it. False when it ended early (the session cannot be opened,
// the progress display cannot open, the tree cannot be started for the host, the location the
// server names for "/" cannot be filed, or "/" fails on its second fetch): the display has
// been closed, which reports the end. The session is closed at either end; the tree keeps
// whatever was filed.
[[nodiscard]] bool CrawlHttpSite(const HttpCrawlRequest& request,
                                 const CrawlEnvironment& environment);

}  // namespace bw
