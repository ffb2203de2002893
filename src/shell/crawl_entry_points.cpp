#include "shell/crawl_entry_points.h"

#include "httpcrawl/http_crawl.h"
#include "localcrawl/local_crawl.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "shell/application.h"
#include "shell/choose_folder.h"
#include "sitemap/site_map_writer.h"

namespace bw {

namespace {

// A crawl this build has no driver for ends at once.
void EndEarly(const CrawlEnvironment& environment) { environment.progress.Close(); }

void GenerateMap(Application& application) {
    SiteMapContext context(application.siteMapPanel.tree(), application.processingLog);
    context.addLastModification = application.siteMapPanel.addLastModification() == 1;
    context.startDirectory = application.startDirectory;
    context.chooseFolder = [](std::u16string& folder, std::u16string_view title) {
        std::optional<std::u16string> slot(folder);
        if (!ChooseFolder(slot, title)) return false;
        folder = slot.value_or(std::u16string());
        return true;
    };
    context.showPageCounter = [&application](std::uint32_t written, std::uint32_t total) {
        (void)application.ShowPageCounter(written, total);
    };
    (void)GenerateSiteMap(context);
}

}  // namespace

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
    entries.crawlFtp = [](const FtpCrawlRequest&, const CrawlEnvironment& environment) {
        EndEarly(environment);
    };
    entries.generateSiteMap = GenerateMap;
    return entries;
}

}  // namespace bw
