#pragma once

#include "crawl/crawl_environment.h"
#include "crawl/http_crawl_request.h"
#include "platform/internet/fetch_settings.h"

namespace bw {

// Crawls the site at request.address over HTTP or HTTPS, on the calling thread: clears the
// log, opens the fetch pool of the run with request.settings (logged in one line), tests the
// host, reads "/" and the typed start page, following their redirects to any site (a site
// that answers elsewhere, another host or https, becomes the crawl's site, which the log
// says), starts a new mirrored tree from what they name or link to, then reads every
// unvisited page in NextUnvisitedPage order, storing its date, filing and counting its links
// and confirming it; a page that redirects is followed on the site (page_redirect.h). Every
// step is logged; the progress display shows the page loop.
//
// Every address is asked at most once (SiteRequests): "/" and the start page are read from
// their first answers, a directory probe's answer serves every later link to it. While a
// page is read, the pages that follow it are fetched ahead, as many at once as the settings
// allow (PagesAhead); each waits for its turn, so the tree, the log, the figures and the map
// do not depend on how many run at once.
//
// The progress display opens before the first connection. Every wait serves
// environment.control, and once it asks to stop the crawl ends at its next step as at its
// normal end, with a "Stopped" entry; what it found stays in the tree.
//
// True at the normal end: the progress display stays open with OK enabled, and the crawl is
// over when the user confirms it. False when it ended early (the pool cannot be opened, the
// progress display cannot open, the tree cannot be started for the host, the location the
// server names for "/" cannot be filed, or "/" fails): the display has been closed, which
// reports the end. The tree keeps whatever was filed.
//
// limits bound every fetch in time and speed (the program's own unless told); a page body is
// cut at MAX_PAGE_BYTES whatever they say.
[[nodiscard]] bool CrawlHttpSite(const HttpCrawlRequest& request,
                                 const CrawlEnvironment& environment,
                                 const FetchLimits& limits = {});

}  // namespace bw
