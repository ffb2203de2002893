#include "localcrawl/local_crawl.h"

#include <cerrno>
#include <string>

#include "content/host_of_address.h"
#include "content/link_scan.h"
#include "content/listed_page.h"
#include "localcrawl/local_folder_walk.h"
#include "localcrawl/local_page_reading.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/format_system_error.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// One run of the crawl: its working values and the steps that share them.
class LocalCrawl {
  public:
    LocalCrawl(const LocalCrawlRequest& request, const CrawlEnvironment& environment)
        : request(request), env(environment) {}

    bool Run() {
        env.log.ClearStage();
        env.log.ClearLog();
        env.sourcePanel.ShowPageCounter(0, 0);

        std::u16string host;
        if (!HostOfAddress(request.domain, host)) return EndEarly();
        env.siteMap.ResetDisplay();
        if (!env.tree.CreateSite(host, false)) return EndEarly();

        ListSiteFolder();
        if (!env.siteMap.Rebuild() || !ShowProgress()) return EndEarly();

        env.log.SelectStage(STAGE_SORT);
        if (!env.tree.Sort()) {
            FormatSystemError(errno, systemErrorText);
            env.log.LogStage(LOG_FAILED, systemErrorText);
            return EndEarly();
        }
        env.log.LogStage(LOG_OK);
        if (!env.siteMap.Rebuild()) return EndEarly();
        env.sourcePanel.Repaint();

        std::uint32_t page = 0;
        PageReadingBuffers buffers;
        while (env.tree.NextUnvisitedPage(page)) {
            ReadLocalPage(env, Links(), site, page, buffers, systemErrorText);
        }

        env.progress.EnableOk();
        env.siteMap.RepaintTree();
        (void)env.log.ScrollToTop();
        return true;
    }

  private:
    bool EndEarly() {
        env.progress.Close();
        return false;
    }

    // Lists the site folder into the tree and logs the outcome under "Local Site Image
    // Crawling".
    void ListSiteFolder() {
        env.log.SelectStage(STAGE_LOCAL_CRAWL);
        int errorCode = 0;
        if (ResolveSiteFolder(request.folder, site, errorCode) &&
            ListLocalFolder(site, env.tree, env.log, errorCode)) {
            env.log.LogStage(LOG_OK, request.folder);
            return;
        }
        FormatSystemError(errorCode, systemErrorText);
        env.log.LogStage(LOG_FAILED, request.folder, systemErrorText);
    }

    // Opens the progress display for the listed pages; false when it cannot be shown.
    bool ShowProgress() {
        if (!ShowListedPagesProgress(Links())) return false;
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
        return true;
    }

    LinkTargets Links() { return {env.tree, env.progress, scan, nullptr, &listedLinkAllowance}; }

    const LocalCrawlRequest& request;
    const CrawlEnvironment& env;
    LocalSiteFolder site;
    LinkScan scan;
    std::uint32_t listedLinkAllowance = 0;
    std::u16string systemErrorText;
};

}  // namespace

bool CrawlLocalSite(const LocalCrawlRequest& request, const CrawlEnvironment& environment) {
    return LocalCrawl(request, environment).Run();
}

}  // namespace bw
