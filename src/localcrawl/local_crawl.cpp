#include "localcrawl/local_crawl.h"

#include <string>

#include "content/exclusion_rules.h"
#include "content/host_of_address.h"
#include "content/link_scan.h"
#include "content/listed_page.h"
#include "content/page_rules_start.h"
#include "content/robots_rules.h"
#include "crawl/crawl_report.h"
#include "localcrawl/local_folder_walk.h"
#include "localcrawl/local_page_reading.h"
#include "localcrawl/local_robots.h"
#include "localcrawl/local_site_folder.h"
#include "platform/files/format_system_error.h"
#include "platform/services/clock.h"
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
        startTime = ClockMilliseconds();
        env.log.ClearStage();
        env.log.ClearLog();
        env.sourcePanel.ShowPageCounter(0, 0);
        exclusions = StartPageRules(env.log, request.pageRules, SourceKind::LOCAL);

        std::u16string host;
        if (!HostOfAddress(request.domain, host)) return EndForSiteName({});
        env.siteMap.ResetDisplay();
        if (!env.tree.CreateSite(host, false)) return EndForSiteName(host);
        siteCreated = true;
        // The display opens before the listing, which takes long for a large site image.
        if (!env.progress.Show()) return EndEarly();

        const bool listed = ListSiteFolder();
        if (!env.siteMap.Rebuild()) return EndEarly();
        ShowListedPageCounts();

        env.log.SelectStage(STAGE_SORT);
        env.tree.Sort();
        env.log.LogStage(LOG_OK);
        if (!env.siteMap.Rebuild()) return EndEarly();
        env.sourcePanel.Repaint();

        PageReadingBuffers buffers;
        env.log.SelectStage(STAGE_FILE_PARSE);
        if (listed && request.pageRules.obeyRobotsTxt) {
            ReadSiteRobots(site, env.log, buffers.file, systemErrorText, robots);
        }
        std::uint32_t page = 0;
        const LinkTargets links = Links();
        const LocalPageRules rules{robots, exclusions, request.pageRules.indexFileAsDirectory};
        while (!env.control.StopRequested() && env.tree.NextUnvisitedPage(page)) {
            ReadLocalPage(env, links, rules, site, page, buffers, systemErrorText);
            env.control.Breathe();
        }

        LogEnd();
        env.progress.EnableOk();
        env.siteMap.RepaintTree();
        return true;
    }

  private:
    // A crawl that ends before its site was made leaves no site behind.
    bool EndEarly() {
        if (!siteCreated) (void)env.tree.Reset();
        LogEnd();
        env.progress.Close();
        return false;
    }

    // The domain gives no host, or one that cannot name a site.
    bool EndForSiteName(std::u16string_view host) {
        env.log.SelectStage(STAGE_LOCAL_CRAWL);
        env.log.LogFailure(request.domain, SiteNameFailureText(host));
        return EndEarly();
    }

    void LogEnd() {
        LogCrawlEnd(env.log, env.tree, env.control.StopRequested(),
                    ClockMilliseconds() - startTime);
    }

    // Lists the site folder into the tree and logs the outcome under "Local Site Image
    // Crawling". False when the folder could not be listed (the crawl goes on, with no page).
    bool ListSiteFolder() {
        env.log.SelectStage(STAGE_LOCAL_CRAWL);
        int errorCode = 0;
        if (ResolveSiteFolder(request.folder, site, errorCode) &&
            ListLocalFolder(site, env.tree, env.log, env.control, errorCode)) {
            env.log.LogStage(LOG_OK, request.folder);
            return true;
        }
        FormatSystemError(errorCode, systemErrorText);
        env.log.LogFailure(request.folder, systemErrorText);
        return false;
    }

    // Shows the listed pages in the progress display and the page counter.
    void ShowListedPageCounts() {
        ShowListedPages(Links());
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
    }

    LinkTargets Links() { return {env.tree, env.progress, scan, nullptr, &listedLinkAllowance}; }

    const LocalCrawlRequest& request;
    const CrawlEnvironment& env;
    LocalSiteFolder site;
    LinkScan scan;
    RobotsRules robots;
    ExclusionRules exclusions;
    std::uint32_t listedLinkAllowance = 0;
    std::u16string systemErrorText;
    bool siteCreated = false;
    std::uint64_t startTime = 0;
};

}  // namespace

bool CrawlLocalSite(const LocalCrawlRequest& request, const CrawlEnvironment& environment) {
    return LocalCrawl(request, environment).Run();
}

}  // namespace bw
