#pragma once

#include "crawl/crawl_environment.h"
#include "crawl/local_crawl_request.h"

namespace bw {

// Crawls the site image in request.folder for the host of request.domain: tells its page rules
// in the log (StartPageRules), lists the folder into a new tree, sorts it, reads the folder's
// robots.txt (when request.pageRules.obeyRobotsTxt), then reads every page file that neither it nor
// an exclusion rule disallows (date, links, directives, default map settings; ReadLocalPage),
// following the work in the log and the progress display. Nothing outside the folder is opened. The
// progress display opens before the listing; the listing and the page phase serve
// environment.control at every entry and page, and once it asks to stop the crawl ends after the
// entry or page in hand as at its normal end, with a "Stopped" entry (a stopped listing is still
// sorted, so the tree shows what was listed). True after the page phase ran to its end: the
// progress display then waits for the user's OK, which reports the end of the crawl. False when the
// crawl ended early (no host, a host the tree refuses, the view's check failed, the progress
// display could not be shown): the end is reported at once through the progress display's Close;
// the tree keeps what was built.
[[nodiscard]] bool CrawlLocalSite(const LocalCrawlRequest& request,
                                  const CrawlEnvironment& environment);

}  // namespace bw
