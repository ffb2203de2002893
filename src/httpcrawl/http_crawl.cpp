#include "httpcrawl/http_crawl.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "content/content_kind.h"
#include "content/exclusion_rules.h"
#include "content/file_extension.h"
#include "content/inner_link_probe.h"
#include "content/link_address.h"
#include "content/link_scan.h"
#include "content/logged_line.h"
#include "content/page_decoding.h"
#include "content/page_rules.h"
#include "content/page_rules_start.h"
#include "content/utf8_text.h"
#include "crawl/crawl_report.h"
#include "httpcrawl/crawl_settings_text.h"
#include "httpcrawl/directory_index_pages.h"
#include "httpcrawl/fetch_failure_text.h"
#include "httpcrawl/http_page_steps.h"
#include "httpcrawl/page_address.h"
#include "httpcrawl/page_redirect.h"
#include "httpcrawl/pages_ahead.h"
#include "httpcrawl/pool_directory_probe.h"
#include "httpcrawl/redirect_chain.h"
#include "httpcrawl/redirect_target.h"
#include "httpcrawl/site_address.h"
#include "httpcrawl/site_requests.h"
#include "httpcrawl/site_robots.h"
#include "httpcrawl/user_agent.h"
#include "platform/internet/fetch_pool.h"
#include "platform/services/clock.h"
#include "reporting/crawl_progress.h"
#include "reporting/processing_log.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// What the typed start page gave.
enum class StartOutcome : std::uint8_t {
    NONE,     // the address is the host alone
    READ,     // the start page is read for its links
    LOCATED,  // the server named the start page's location, which is filed
    BLOCKED,  // robots.txt disallows it: filed unasked, for the page loop to show blocked
};

// What "/" gave.
enum class RootOutcome : std::uint8_t {
    NO_CONNECTION,  // the host accepted no connection
    READ,           // "/" is read for its links
    LOCATED,        // the server named the location of "/", which is filed
    BLOCKED,        // robots.txt disallows "/": it is not asked
};

FetchSettings PoolSettings(const HttpCrawlSettings& chosen, const FetchLimits& limits,
                           std::function<bool()> keepGoing) {
    const HttpCrawlSettings settings = chosen.Clamped();
    FetchSettings pool;
    pool.limits = limits;
    pool.connections = settings.connections;
    pool.pauseMs = settings.pauseMs;
    pool.verifyCertificates = settings.verifyCertificates;
    pool.userAgent = HttpUserAgent();
    pool.limits.maxBodyBytes = std::min(limits.maxBodyBytes, MAX_PAGE_BYTES);
    pool.keepGoing = std::move(keepGoing);
    return pool;
}

// One run of the crawl: its working values and the steps that share them.
class HttpCrawl {
  public:
    HttpCrawl(const HttpCrawlRequest& request, const CrawlEnvironment& environment,
              const FetchLimits& limits)
        : request(request),
          env(environment),
          // Every wait of the crawl's fetches serves the front end and ends on a stop.
          pool(PoolSettings(request.settings, limits, [this] {
              env.control.Breathe();
              return !Stopped();
          })) {
        if (request.pageRules.obeyRobotsTxt) requests.SetRobots(&robots);
        directoryProbe.AnswerPagesByContent();
        if (!request.pageRules.httpIndexFileByName) directoryProbe.TellDirectoryPages(&indexPages);
    }

    bool Run() {
        Prepare();
        if (!OpenPool() || !OpenProgress()) return EndEarly();
        TestHost();
        // A host that accepted no connection answers nothing, robots.txt included.
        if (!Stopped() && rootOutcome != RootOutcome::NO_CONNECTION) ReadRobots();
        if (!Stopped()) FetchStartPage();
        if (!Stopped()) FetchRoot();
        if (!env.tree.CreateSite(site.host, true, site.scheme)) {
            env.log.SelectStage(STAGE_HTTP_CONTENT);
            env.log.LogFailure(site.host, SiteNameFailureText(site.host));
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
        const std::u16string_view typed =
            std::u16string_view(request.address).substr(0, HttpCrawlRequest::MAX_ADDRESS_LENGTH);
        if (!ReadTypedAddress(typed, site, address)) site.host.clear();
    }

    // Opens the pool through which every request of the crawl goes, and tells the settings.
    bool OpenPool() {
        env.log.SelectStage(STAGE_HTTP_SESSION);
        std::string reason;
        if (!pool.Open(reason)) {
            env.log.LogFailure({}, Utf8ToWide(reason));
            return false;
        }
        env.log.LogStage(LOG_OK);
        env.log.AppendLine(CrawlSettingsText(request.settings.Clamped()));
        exclusions = StartPageRules(env.log, request.pageRules, SourceKind::HTTP);
        return true;
    }

    // The site as the log names it: the host, with the scheme when it is not plain http.
    std::u16string SiteLabel() const {
        return site.scheme == SiteScheme::HTTP ? site.host : site.Origin();
    }

    void TestHost() {
        env.log.SelectStage(STAGE_HTTP_CONNECT);
        env.progress.ShowAddress(site.Origin() + u"/");
        const FetchId test = pool.AddConnectionTest(site.RequestUrl(u"/"));
        pool.Wait(test);
        const HttpResponse response = pool.Take(test);
        rootOutcome = RootOutcome::NO_CONNECTION;
        if (response.outcome == FetchOutcome::SUCCESS) {
            env.log.LogStage(LOG_OK, SiteLabel());
            rootOutcome = RootOutcome::READ;
        } else if (response.outcome != FetchOutcome::STOPPED) {
            env.log.LogFailure(SiteLabel(), FetchFailureText(response));
        }
    }

    // A start address (the typed page or "/") asked, its redirects followed to any site.
    struct StartAnswer {
        RedirectEnd end;
        [[nodiscard]] bool Redirected() const { return end.redirects > 0; }
        [[nodiscard]] bool Answered() const {
            return end.kind == RedirectEnd::Kind::ANSWERED &&
                   end.response->outcome == FetchOutcome::SUCCESS;
        }
    };

    StartAnswer AskAtStart(const std::string& url) {
        return {FollowRedirects(requests, url, requests.Answer(url), nullptr)};
    }

    // When the address that answered is on another host, or has another scheme, the crawl's
    // site becomes the one that answered, and its robots.txt is read.
    void FollowSite(const StartAnswer& start) {
        SiteAddress answered;
        if (!start.Answered() || !SiteOfUrl(start.end.url, answered)) return;
        if (answered.scheme == site.scheme && site.IsHost(answered.host)) return;
        site = answered;
        env.log.SelectStage(STAGE_HTTP_SITE);
        env.log.LogStage(LOG_OK, site.Origin());
        if (!Stopped()) ReadRobots();
    }

    // Reads the site's robots.txt, once per site, unless the user chose not to obey it.
    void ReadRobots() {
        if (request.pageRules.obeyRobotsTxt) robots.Read(requests, site, env.log);
    }

    // Where the links of a start page resolve: the address that answered.
    static std::u16string BaseOf(const StartAnswer& start, std::u16string asked) {
        return start.Redirected() ? Utf8ToWide(start.end.url) : asked;
    }

    // The page a start address is located at: the Content-Location its answer names, or the
    // page it was redirected to.
    static bool LocationOf(const StartAnswer& start, const std::u16string& base,
                           std::u16string& location) {
        const HttpResponse& response = *start.end.response;
        if (response.contentLocation &&
            ResolveLinkAddress(base, Utf8ToWide(*response.contentLocation), location)) {
            return true;
        }
        const std::u16string readable = ReadableAddress(start.end.url);
        if (!start.Redirected() || !IsPageFileName(readable.substr(readable.rfind(u'/') + 1))) {
            return false;
        }
        location = readable;
        return true;
    }

    void FetchStartPage() {
        if (address == site.host) {
            startOutcome = StartOutcome::NONE;
            return;
        }
        startOutcome = StartOutcome::READ;
        // The path is what follows the host.
        const std::u16string startPath = address.substr(std::min(address.size(), site.host.size()));
        if (robots.BlockingRule(site.RequestUrl(startPath)) != nullptr) {
            startOutcome = StartOutcome::BLOCKED;
            return;
        }
        start = AskAtStart(site.RequestUrl(startPath));
        (void)LogRedirectEnd(env.log, address, start.end);
        FollowSite(start);
        startUrl = BaseOf(start, site.Origin() + startPath);
        if (start.Answered() && LocationOf(start, startUrl, address)) {
            startOutcome = StartOutcome::LOCATED;
        }
    }

    void FetchRoot() {
        if (robots.BlockingRule(site.RequestUrl(u"/")) != nullptr) {
            rootOutcome = RootOutcome::BLOCKED;
            return;
        }
        root = AskAtStart(site.RequestUrl(u"/"));
        (void)LogRedirectEnd(env.log, site.host, root.end);
        FollowSite(root);
        rootUrl = BaseOf(root, site.Origin() + u"/");
        if (root.Answered() && LocationOf(root, rootUrl, rootLocation)) {
            rootOutcome = RootOutcome::LOCATED;
        }
    }

    // False ends the crawl: "/" failed (or was stopped).
    bool FileRoot() {
        switch (rootOutcome) {
            case RootOutcome::LOCATED:
                if (FileFromServer(rootLocation)) {
                    // "/" answered with the page it names.
                    NoteDirectoryPage(root.end.url, *root.end.response);
                    return true;
                }
                // A location that names no page of the site is ignored: "/" is read as it is.
                env.log.SelectStage(STAGE_HTTP_CONTENT);
                env.log.LogFailure(rootLocation,
                                   u"The server names it as the site's first "
                                   u"page, but it is no page of this site; the "
                                   u"crawl goes on from \"/\"");
                return ReadRoot();
            case RootOutcome::READ:
                return ReadRoot();
            case RootOutcome::BLOCKED:
                env.log.SelectStage(STAGE_HTTP_GET);
                env.log.LogFailure(site.host, LoggedLine(u"Blocked by robots.txt: " +
                                                         Utf8ToWide(BlockingRuleText(u"/"))));
                return true;
            case RootOutcome::NO_CONNECTION:
                return true;
        }
        return true;
    }

    // Reads "/" from its first answer, so that it is asked once.
    bool ReadRoot() {
        if (!LogRedirectEnd(env.log, site.host, root.end)) return false;
        NoteDirectoryPage(root.end.url, *root.end.response);
        ReadPageLinks(Links(), 0, rootUrl, *root.end.response, LinkMode::FILE_LINKS);
        requests.Release(root.end.url);
        return true;
    }

    void NoteDirectoryPage(const std::string& url, const HttpResponse& response) {
        if (!request.pageRules.httpIndexFileByName && url.ends_with('/') && IsHtmlPage(response)) {
            indexPages.NoteDirectory(url, *response.body);
        }
    }

    // The text of the robots.txt rule that disallows path on the site; empty when none does.
    std::string BlockingRuleText(std::u16string_view path) const {
        const RobotsRule* rule = robots.BlockingRule(site.RequestUrl(path));
        return rule != nullptr ? rule->text : std::string();
    }

    void FileStartPage() {
        switch (startOutcome) {
            case StartOutcome::LOCATED:
                // A location the tree refuses (another host, say) leaves the start page out;
                // the crawl goes on with what "/" gave.
                if (!FileFromServer(address)) {
                    env.log.SelectStage(STAGE_HTTP_CONTENT);
                    env.log.LogFailure(address,
                                       u"The server names it as the start page's "
                                       u"location, but it is no page of this site");
                }
                return;
            case StartOutcome::BLOCKED:
                (void)env.tree.AddAddress(address, AddressOrigin::FROM_LINK);
                return;
            case StartOutcome::READ:
                // The start page's first answer; its body stays for the page loop.
                if (LogRedirectEnd(env.log, address, start.end)) {
                    ReadPageLinks(Links(), 0, startUrl, *start.end.response, LinkMode::FILE_LINKS);
                }
                return;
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
        PagesAhead ahead(env.tree, requests, directoryProbe, site, exclusions, env.log,
                         pool.Settings().connections);
        std::u16string url;
        while (!Stopped() && env.tree.NextUnvisitedPage(page)) {
            // A page the user's rules keep from the crawl is blocked, and so visited, unasked.
            if (!env.tree.BuildUrl(page, url)) url.clear();
            if (BlockExcludedPage(env.tree, exclusions, page, url)) continue;
            ahead.From(page);
            // A page whose fetch was stopped stays unvisited, as it was not read.
            if (ReadPage(page)) (void)env.tree.SetVisited(page, true);
            env.control.Breathe();
        }
    }

    // False when the crawl's stop ended the page's fetch; true when it was read or failed.
    bool ReadPage(std::uint32_t page) {
        const PageAddress address = AddressOfPage(env.tree, site, page);
        env.progress.ShowAddress(address.url);
        // A page robots.txt disallows is shown blocked, never asked.
        if (BlockDisallowedPage(env.tree, robots.rules(), page, address.url)) return true;
        const HttpResponse& answer = requests.Answer(address.requestUrl);
        bool stopped = answer.outcome == FetchOutcome::STOPPED;
        if (!stopped) env.tree.page(page).statusCode = static_cast<std::uint16_t>(answer.status);
        if (IsRedirect(answer)) {
            const PageRedirectEnd end =
                FollowPageRedirect(Links(), env.log, requests, site, page, address, answer);
            stopped = end.stopped;
            if (end.content != nullptr) {
                ReadFetchedPage(page, address.url, end.contentUrl, *end.content);
                requests.Release(end.contentUrl);
            }
        } else if (LogFetch(env.log, address.canonicalPath, answer)) {
            ReadFetchedPage(page, address.url, address.requestUrl, answer);
        }
        requests.Release(address.requestUrl);
        return !stopped;
    }

    // Reads the page answered at requestUrl; url: as the tree builds it.
    void ReadFetchedPage(std::uint32_t page, std::u16string_view url, const std::string& requestUrl,
                         const HttpResponse& response) {
        PageInfo& info = env.tree.page(page);
        info.statusCode = static_cast<std::uint16_t>(response.status);
        info.content = ContentKindOf(response.contentType.value_or(std::string()));
        StoreModificationDate(response, info);
        if (!ReadPageLinks(Links(), page, url, response, LinkMode::COUNT_LINKS)) return;
        info.changeFrequency = ChangeFrequency::WEEKLY;
        info.priority = 0.5f;
        (void)env.tree.ConfirmPage(page);
        ApplyPageDirectives(env.tree, page, url, scan.directives);
        ApplyMapExclusionRules(env.tree, exclusions, page, url);
        // A canonical address without extension is a page only if the server says so.
        const std::u16string canonical(
            env.tree.notes().Find(page, PageNotes::Kind::CANONICAL_ADDRESS));
        if (!canonical.empty()) (void)FileUncountedLink(Links(), env.tree.PlanFiling(canonical));
        if (!request.pageRules.httpIndexFileByName && IsIndexFileName(env.tree.item(page).name)) {
            indexPages.NoteIndexPage(page, requestUrl, *response.body);
        }
        env.progress.SetSitePosition(env.tree.CountProcessedPage());
    }

    [[nodiscard]] bool Stopped() const { return env.control.StopRequested(); }

    void EndNormally() {
        LogCrawlEnd(env.log, env.tree, Stopped(), ClockMilliseconds() - startTime);
        env.progress.EnableOk();
        env.siteMap.RepaintTree();
        env.sourcePanel.ShowPageCounter(0, env.tree.pageCount());
    }

    // A crawl that ends before its site was made leaves no site behind.
    bool EndEarly() {
        if (!siteCreated) (void)env.tree.Reset();
        LogCrawlEnd(env.log, env.tree, Stopped(), ClockMilliseconds() - startTime);
        env.progress.Close();
        return false;
    }

    LinkTargets Links() { return {env.tree, env.progress, scan, &directoryProbe}; }

    const HttpCrawlRequest& request;
    const CrawlEnvironment& env;
    FetchPool pool;
    SiteRequests requests{pool};
    SiteRobots robots;
    DirectoryIndexPages indexPages{env.tree};
    SiteAddress site;
    PoolDirectoryProbe directoryProbe{requests, site};
    LinkScan scan;
    ExclusionRules exclusions;
    std::u16string address;
    StartAnswer start;
    std::u16string startUrl;
    StartAnswer root;
    std::u16string rootUrl;
    std::u16string rootLocation;
    StartOutcome startOutcome = StartOutcome::NONE;
    RootOutcome rootOutcome = RootOutcome::NO_CONNECTION;
    bool siteCreated = false;
    std::uint64_t startTime = 0;
};

}  // namespace

bool CrawlHttpSite(const HttpCrawlRequest& request, const CrawlEnvironment& environment,
                   const FetchLimits& limits) {
    return HttpCrawl(request, environment, limits).Run();
}

}  // namespace bw
