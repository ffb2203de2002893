#include "ftpcrawl/ftp_crawl.h"

#include <string>
#include <utility>

#include "content/host_of_address.h"
#include "content/link_scan.h"
#include "content/listed_page.h"
#include "content/session_directory_probe.h"
#include "ftpcrawl/ftp_connection.h"
#include "ftpcrawl/ftp_directory_walk.h"
#include "ftpcrawl/ftp_page_reading.h"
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
          connection(request, environment.log, limits.internet) {}

    bool Run() {
        env.log.ClearStage();
        env.log.ClearLog();
        env.sourcePanel.ShowPageCounter(0, 0);

        FtpListingReply rootListing;
        if (!connection.Open(rootListing)) return EndEarly();
        std::u16string host;
        if (!HostOfAddress(request.domain, host)) return EndEarly();
        env.siteMap.ResetDisplay();
        if (!env.tree.CreateSite(host, false)) return EndEarly();

        if (!ListFtpDirectories(env, connection, std::move(rootListing), limits.maxListedItems)) {
            return EndEarly();
        }
        if (!env.tree.Sort() || !env.siteMap.Rebuild() || !ShowProgress()) return EndEarly();

        std::uint32_t page = 0;
        FtpPageBuffers buffers;
        while (env.tree.NextUnvisitedPage(page)) {
            if (!ReadFtpPage(env, Links(), connection, page, buffers)) return EndEarly();
        }
        return EndNormally();
    }

  private:
    bool ShowProgress() {
        if (!ShowListedPagesProgress(Links())) return false;
        env.sourcePanel.Repaint();
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
        env.siteMap.RepaintTree();
        return true;
    }

    bool EndNormally() {
        env.progress.UpdateTimes();
        env.progress.EnableOk();
        connection.Close();
        env.siteMap.RepaintTree();
        (void)env.log.ScrollToTop();
        return true;
    }

    bool EndEarly() {
        connection.Close();
        env.progress.Close();
        return false;
    }

    LinkTargets Links() {
        return {env.tree, env.progress, scan, &directoryProbe, &listedLinkAllowance};
    }

    const FtpCrawlRequest& request;
    const CrawlEnvironment& env;
    const FtpCrawlLimits& limits;
    FtpConnection connection;
    SessionDirectoryProbe directoryProbe{connection.Internet()};
    LinkScan scan;
    std::uint32_t listedLinkAllowance = 0;
};

}  // namespace

bool CrawlFtpSite(const FtpCrawlRequest& request, const CrawlEnvironment& environment,
                  const FtpCrawlLimits& limits) {
    return FtpCrawl(request, environment, limits).Run();
}

}  // namespace bw
