#include "launch/crawl_entry_points.h"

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
    // control back to the user. An HTTP crawl writes each entry at once: it may wait long
    // for a page, and the entries before must not wait in memory meanwhile.
    entries.crawlLocal = [](const LocalCrawlRequest& request, const CrawlEnvironment& environment) {
        HeldLogFileWrites held(environment.log);
        (void)CrawlLocalSite(request, environment);
    };
    // No FTP driver yet: such a crawl ends at once.
    entries.crawlFtp = [](const FtpCrawlRequest&, const CrawlEnvironment& environment) {
        environment.progress.Close();
    };
    return entries;
}

}  // namespace bw
