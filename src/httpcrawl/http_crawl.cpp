#include "httpcrawl/http_crawl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/host_of_address.h"
#include "content/link_address.h"
#include "content/link_scan.h"
#include "content/session_directory_probe.h"
#include "content/utf8_text.h"
#include "crawl/crawl_report.h"
#include "httpcrawl/fetch_failure_text.h"
#include "httpcrawl/http_fetch.h"
#include "httpcrawl/http_page_steps.h"
#include "platform/internet/canonical_url.h"
#include "platform/internet/internet_session.h"
#include "platform/services/clock.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HTTP_PREFIX = u"http://";
constexpr std::size_t CANONICAL_PATH_CAPACITY = 2100;

// What the typed start page gave.
enum class StartOutcome : std::uint8_t {
    NONE,     // the address is the host alone
    READ,     // the start page is read for its links
    LOCATED,  // the server named the start page's location, which is filed
};

// What "/" gave.
enum class RootOutcome : std::uint8_t {
    NO_CONNECTION,  // the host accepted no connection
    READ,           // "/" is read for its links
    LOCATED,        // the server named the location of "/", which is filed
};

// One run of the crawl: its working values and the steps that share them.
class HttpCrawl {
  public:
    HttpCrawl(const HttpCrawlRequest& request, const CrawlEnvironment& environment)
        : request(request), env(environment) {}

    bool Run() {
        Prepare();
        if (!OpenSession() || !OpenProgress()) return EndEarly();
        TestHost();
        if (!Stopped()) FetchStartPage();
        if (!Stopped()) FetchRoot();
        if (!env.tree.CreateSite(host, true)) {
            env.log.SelectStage(STAGE_HTTP_CONTENT);
            env.log.LogFailure(host, SiteNameFailureText(host));
            return EndEarly();
        }
        siteCreated = true;
        if (!Stopped() && !FileRoot() && !Stopped()) return EndEarly();
        if (!Stopped()) FileStartPage();
        env.progress.SetSiteTotal(env.tree.pageCount());
        CrawlPages();
        EndNormally();
        return true;
    }

  private:
    void Prepare() {
        startTime = ClockMilliseconds();
        env.log.ClearStage();
        env.log.ClearLog();
        env.sourcePanel.ShowPageCounter(0, 0);
        env.siteMap.ResetDisplay();
        limits.keepGoing = [this] {
            env.control.Breathe();
            return !Stopped();
        };
        session.SetKeepGoing(limits.keepGoing);
        address = request.address.substr(0, HttpCrawlRequest::MAX_ADDRESS_LENGTH);
        if (address.starts_with(HTTP_PREFIX)) address.erase(0, HTTP_PREFIX.size());
        if (!HostOfAddress(address, host)) host.clear();
        hostUtf8 = WideToUtf8(host);
    }

    // Opens the Internet session through which link extraction probes directory links.
    bool OpenSession() {
        env.log.SelectStage(STAGE_HTTP_SESSION);
        if (!session.Open()) {
            env.log.LogFailure({}, session.LastErrorText());
            return false;
        }
        env.log.LogStage(LOG_OK);
        return true;
    }

    void TestHost() {
        env.log.SelectStage(STAGE_HTTP_CONNECT);
        env.progress.ShowAddress(RootUrl());
        HttpResponse outcome;
        rootOutcome = RootOutcome::NO_CONNECTION;
        if (TestConnection(hostUtf8, outcome, limits)) {
            env.log.LogStage(LOG_OK, host);
            rootOutcome = RootOutcome::READ;
        } else if (outcome.outcome != FetchOutcome::STOPPED) {
            env.log.LogFailure(host, FetchFailureText(outcome));
        }
    }

    void FetchStartPage() {
        if (address == host) {
            startOutcome = StartOutcome::NONE;
            return;
        }
        startOutcome = StartOutcome::READ;
        // The path is what follows as many characters as the host has, so an address whose
        // host does not open it (a scheme other than "http://") asks for a path that fails.
        startPath = WideToUtf8(std::u16string_view(address).substr(host.size()));
        startUrl = std::u16string(HTTP_PREFIX) + host + Utf8ToWide(startPath);
        HttpResponse response;
        if (FetchLoggedPage(env.log, hostUtf8, startPath, address, limits, response) &&
            response.contentLocation &&
            ResolveLinkAddress(startUrl, Utf8ToWide(*response.contentLocation), address)) {
            startOutcome = StartOutcome::LOCATED;
        }
    }

    void FetchRoot() {
        HttpResponse response;
        if (FetchLoggedPage(env.log, hostUtf8, "/", host, limits, response) &&
            response.contentLocation &&
            ResolveLinkAddress(RootUrl(), Utf8ToWide(*response.contentLocation), rootLocation)) {
            rootOutcome = RootOutcome::LOCATED;
        }
    }

    // False ends the crawl: the server's location of "/" cannot be filed, or "/" fails (or is
    // stopped) now.
    bool FileRoot() {
        switch (rootOutcome) {
            case RootOutcome::LOCATED:
                if (!FileFromServer(rootLocation)) {
                    env.log.SelectStage(STAGE_HTTP_CONTENT);
                    env.log.LogFailure(rootLocation,
                                       u"The server names it as the site's first "
                                       u"page, but it is no page of this site");
                    return false;
                }
                return true;
            case RootOutcome::READ: {
                HttpResponse response;
                if (!FetchLoggedPage(env.log, hostUtf8, "/", host, limits, response)) return false;
                ReadPageLinks(Links(), 0, RootUrl(), response, LinkMode::FILE_LINKS);
                return true;
            }
            case RootOutcome::NO_CONNECTION:
                return true;
        }
        return true;
    }

    void FileStartPage() {
        switch (startOutcome) {
            case StartOutcome::LOCATED:
                // A location the tree refuses (another host, say) leaves the start page out;
                // the crawl goes on with what "/" gave.
                (void)FileFromServer(address);
                return;
            case StartOutcome::READ: {
                HttpResponse response;
                if (FetchLoggedPage(env.log, hostUtf8, startPath, address, limits, response)) {
                    ReadPageLinks(Links(), 0, startUrl, response, LinkMode::FILE_LINKS);
                }
                return;
            }
            case StartOutcome::NONE:
                return;
        }
    }

    bool FileFromServer(std::u16string_view location) {
        return env.tree.AddAddress(location, AddressOrigin::FROM_SERVER).filed();
    }

    // The display opens before the first connection, so that a slow server shows, and can be
    // stopped, from the start.
    bool OpenProgress() {
        env.progress.ResetFigures();
        if (!env.progress.Show()) return false;
        env.progress.SetInnerSiteCount(1);
        env.sourcePanel.Repaint();
        return true;
    }

    void CrawlPages() {
        std::uint32_t page = 0;
        while (!Stopped() && env.tree.NextUnvisitedPage(page)) {
            // A page whose fetch was stopped stays unvisited, as it was not read.
            if (ReadPage(page)) (void)env.tree.SetVisited(page, true);
            env.control.Breathe();
        }
    }

    // False when the fetch was stopped; true when the page was read or failed.
    bool ReadPage(std::uint32_t page) {
        std::u16string url;
        if (!env.tree.BuildUrl(page, url)) url.clear();
        env.progress.ShowAddress(url);
        // The page's path is the address after "http://" and the host.
        const std::u16string_view path =
            std::u16string_view(url).substr(std::min(url.size(), HTTP_PREFIX.size() + host.size()));
        std::u16string canonicalPath;
        if (!InternetCanonicalizeUrl(path, CANONICAL_PATH_CAPACITY, canonicalPath)) {
            canonicalPath.clear();
        }
        HttpResponse response;
        if (!FetchLoggedPage(env.log, hostUtf8, WideToUtf8(canonicalPath), canonicalPath, limits,
                             response)) {
            return response.outcome != FetchOutcome::STOPPED;
        }
        PageInfo& info = env.tree.page(page);
        StoreModificationDate(response, info);
        if (!ReadPageLinks(Links(), page, url, response, LinkMode::COUNT_LINKS)) return true;
        info.changeFrequency = ChangeFrequency::WEEKLY;
        info.priority = 0.5f;
        (void)env.tree.ConfirmPage(page);
        env.progress.SetSitePosition(env.tree.CountProcessedPage());
        return true;
    }

    [[nodiscard]] bool Stopped() const { return env.control.StopRequested(); }

    void EndNormally() {
        LogCrawlEnd(env.log, env.tree, Stopped(), ClockMilliseconds() - startTime);
        env.progress.EnableOk();
        session.Close();
        env.siteMap.RepaintTree();
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
    }

    // A crawl that ends before its site was made leaves no site behind.
    bool EndEarly() {
        if (!siteCreated) (void)env.tree.Reset();
        LogCrawlEnd(env.log, env.tree, Stopped(), ClockMilliseconds() - startTime);
        session.Close();
        env.progress.Close();
        return false;
    }

    LinkTargets Links() { return {env.tree, env.progress, scan, &directoryProbe}; }

    std::u16string RootUrl() const { return std::u16string(HTTP_PREFIX) + host + u"/"; }

    const HttpCrawlRequest& request;
    const CrawlEnvironment& env;
    // Every wait of the crawl's fetches serves the front end and ends on a stop.
    FetchLimits limits;
    InternetSession session;
    SessionDirectoryProbe directoryProbe{session};
    LinkScan scan;
    std::u16string address;
    std::u16string host;
    std::string hostUtf8;
    std::string startPath;
    std::u16string startUrl;
    std::u16string rootLocation;
    StartOutcome startOutcome = StartOutcome::NONE;
    RootOutcome rootOutcome = RootOutcome::NO_CONNECTION;
    bool siteCreated = false;
    std::uint64_t startTime = 0;
};

}  // namespace

bool CrawlHttpSite(const HttpCrawlRequest& request, const CrawlEnvironment& environment) {
    return HttpCrawl(request, environment).Run();
}

}  // namespace bw
