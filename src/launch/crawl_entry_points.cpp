#include "launch/crawl_entry_points.h"

#include "ftpcrawl/ftp_crawl.h"
#include "httpcrawl/http_crawl.h"
#include "localcrawl/local_crawl.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"

namespace bw {

CrawlEntryPoints ProgramCrawlEntryPoints() {
    CrawlEntryPoints entries;
    entries.crawlHttp = [](const HttpCrawlRequest& request, const CrawlEnvironment& environment) {
        (void)CrawlHttpSite(request, environment);
    };
    // A local crawl logs an entry per page, pages coming faster than the file takes single
    // writes; LOG.txt gets them in blocks, and all of them by the time the crawl hands
    // control back to the user. An HTTP or FTP crawl writes each entry at once: it may wait
    // long for a page (an FTP step for its retries), and the entries before must not wait in
    // memory meanwhile.
    entries.crawlLocal = [](const LocalCrawlRequest& request, const CrawlEnvironment& environment) {
        HeldLogFileWrites held(environment.log);
        (void)CrawlLocalSite(request, environment);
    };
    entries.crawlFtp = [](const FtpCrawlRequest& request, const CrawlEnvironment& environment) {
        (void)CrawlFtpSite(request, environment);
    };
    return entries;
}

}  // namespace bw
