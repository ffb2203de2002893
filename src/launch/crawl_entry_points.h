#pragma once
// The crawl drivers the programs run, one entry per source, replaceable by tests; the desktop
// program and the batch program run the same entries. Each runs synchronously and ends the
// crawl through CrawlProgress::Close: at once when it ends early; after a normal end the
// progress display waits with OK enabled for the front end to confirm the end (the desktop's
// user presses OK, the batch program closes it).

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

// The program's entries: the drivers that exist, and an early end for those still missing.
CrawlEntryPoints ProgramCrawlEntryPoints();

}  // namespace bw
