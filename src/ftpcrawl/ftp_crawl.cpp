#include "ftpcrawl/ftp_crawl.h"

#include <string>
#include <utility>

#include "content/exclusion_rules.h"
#include "content/host_of_address.h"
#include "content/link_scan.h"
#include "content/listed_page.h"
#include "content/page_rules_start.h"
#include "crawl/crawl_report.h"
#include "ftpcrawl/ftp_connection.h"
#include "ftpcrawl/ftp_directory_walk.h"
#include "ftpcrawl/ftp_page_reading.h"
#include "platform/services/clock.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// One run of the crawl: its connection, working values and the steps that share them.
class FtpCrawl {
  public:
    FtpCrawl(const FtpCrawlRequest& request, const CrawlEnvironment& environment,
             const FtpCrawlLimits& limits)
        : request(request),
          env(environment),
          limits(limits),
          // Every wait of the crawl serves the front end and ends on a stop.
          connection(request, environment.log, limits.internet, [this] {
              env.control.Breathe();
              return !Stopped();
          }) {}

    bool Run() {
        startTime = ClockMilliseconds();
        env.log.ClearStage();
        env.log.ClearLog();
        env.sourcePanel.ShowPageCounter(0, 0);
        exclusions = StartPageRules(env.log, request.pageRules, SourceKind::FTP);
        // The display opens before the first connection, so that a slow server shows, and
        // can be stopped, from the start.
        env.progress.ResetFigures();
        if (!env.progress.Show()) return EndEarly();
        env.sourcePanel.Repaint();

        FtpListingReply rootListing;
        if (!connection.Open(rootListing)) return EndEarly();
        std::u16string host;
        if (!HostOfAddress(request.domain, host)) return EndForSiteName({});
        connection.Internet().SetHost(host);
        env.siteMap.ResetDisplay();
        if (!env.tree.CreateSite(host, false)) return EndForSiteName(host);
        siteCreated = true;

        if (!ListFtpDirectories(env, connection, std::move(rootListing), limits.maxListedItems)) {
            return EndEarly();
        }
        env.tree.Sort();
        if (!env.siteMap.Rebuild()) return EndEarly();
        ShowListedPages(Links());
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
        env.siteMap.RepaintTree();

        std::uint32_t page = 0;
        FtpPageBuffers buffers;
        while (!Stopped() && env.tree.NextUnvisitedPage(page)) {
            if (ReadFtpPage(env, Links(), exclusions, connection, page, buffers) ==
                FtpStepEnd::CONNECTION_LOST) {
                return EndEarly();
            }
            env.control.Breathe();
        }
        EndNormally();
        return true;
    }

  private:
    [[nodiscard]] bool Stopped() const { return env.control.StopRequested(); }

    // The domain gives no host, or one that cannot name a site.
    bool EndForSiteName(std::u16string_view host) {
        env.log.SelectStage(STAGE_FTP_CRAWL);
        (void)env.log.LogFailure(request.domain, SiteNameFailureText(host));
        return EndEarly();
    }

    void EndNormally() {
        LogEnd();
        env.progress.UpdateTimes();
        env.progress.EnableOk();
        connection.Close();
        env.siteMap.RepaintTree();
    }

    // A crawl that ends before its site was made leaves no site behind.
    bool EndEarly() {
        if (!siteCreated) (void)env.tree.Reset();
        LogEnd();
        connection.Close();
        env.progress.Close();
        return false;
    }

    void LogEnd() { LogCrawlEnd(env.log, env.tree, Stopped(), ClockMilliseconds() - startTime); }

    LinkTargets Links() {
        return {env.tree, env.progress, scan, &connection.Internet(), &listedLinkAllowance};
    }

    const FtpCrawlRequest& request;
    const CrawlEnvironment& env;
    const FtpCrawlLimits& limits;
    FtpConnection connection;
    LinkScan scan;
    ExclusionRules exclusions;
    std::uint32_t listedLinkAllowance = 0;
    bool siteCreated = false;
    std::uint64_t startTime = 0;
};

}  // namespace

bool CrawlFtpSite(const FtpCrawlRequest& request, const CrawlEnvironment& environment,
                  const FtpCrawlLimits& limits) {
    return FtpCrawl(request, environment, limits).Run();
}

}  // namespace bw
