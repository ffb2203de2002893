#pragma once
// The crawl drivers the program runs, one entry per source, replaceable by tests. Each runs
// synchronously and ends the crawl with WM_EX_CRAWL_FINISHED to the source panel, through
// CrawlProgress::Close: at once when it ends early, or when the user presses OK in the
// progress dialog.

#include <functional>

#include "crawl/crawl_environment.h"
#include "crawl/ftp_crawl_request.h"
#include "crawl/http_crawl_request.h"
#include "crawl/local_crawl_request.h"

namespace bw {

struct CrawlEntryPoints {
    std::function<void(const HttpCrawlRequest&, const CrawlEnvironment&)> crawlHttp;
    std::function<void(const LocalCrawlRequest&, const CrawlEnvironment&)> crawlLocal;
    std::function<void(const FtpCrawlRequest&, const CrawlEnvironment&)> crawlFtp;
};

// The program's entries: the drivers of the three sources.
CrawlEntryPoints ProgramCrawlEntryPoints();

}  // namespace bw
