#include "httpcrawl/http_crawl.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/refusing_port.h"

namespace bw {
namespace {

using test::CrawlHarness;
using test::FaultHttpServer;
using test::ReplyScript;
using PageRow = CrawlHarness::PageRow;

constexpr std::u16string_view HOST = u"www.example.test";
constexpr std::u16string_view SESSION_OK = u"OK Initializating Internet HTTP Session";
constexpr std::u16string_view SETTINGS =
    u"Crawl settings: 4 connections at once, no pause between requests, certificates verified";
constexpr std::u16string_view PAGE_RULES = u"Page rules: robots.txt obeyed, no exclusion rules";
constexpr std::u16string_view CONNECT_OK = u"OK Connecting to Internet HTTP URL www.example.test";
constexpr std::u16string_view GET_OK = u"OK Getting HTTP Page ";
constexpr std::u16string_view GET_FAILED = u"Failed Getting HTTP Page ";
// Why a path the fault server has no script for fails.
constexpr std::u16string_view NOT_FOUND = u"HTTP status 404 Not Found";
constexpr std::u16string_view STOPPED = u"Stopped by the user: the pages found so far are kept";
constexpr std::u16string_view NOTHING_FOUND =
    u"Nothing found: no page of the site could be found, so there is no map to generate";

std::u16string Ok(std::u16string_view detail) {
    return std::u16string(GET_OK) + std::u16string(detail);
}
std::u16string Failed(std::u16string_view detail, std::u16string_view reason = NOT_FOUND) {
    return std::u16string(GET_FAILED) + std::u16string(detail) + u": " + std::u16string(reason);
}
using test::Summary;

// The log text of these entries, as the panel joins them.
std::u16string Entries(std::initializer_list<std::u16string_view> entries) {
    std::u16string text;
    for (std::u16string_view entry : entries) {
        if (!text.empty()) text += u"\r\n";
        text += entry;
    }
    return text;
}

// A 200 reply with the body and its length, after the extra header lines given.
std::string Page(std::string_view body, std::string_view headers = {}) {
    return "HTTP/1.1 200 OK\r\n" + std::string(headers) +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

std::string Links(std::initializer_list<std::string_view> hrefs) {
    std::string html = "<html><body>";
    for (std::string_view href : hrefs) html += "<a href=\"" + std::string(href) + "\">x</a>";
    return html + "</body></html>";
}

std::u16string At(std::u16string_view path) {
    return u"http://www.example.test" + std::u16string(path);
}

// A site www.example.test served by the fault server, crawled with recorders for the windows.
class HttpCrawlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
    }

    void Serve(std::string_view path, std::string_view reply) {
        ASSERT_TRUE(server.SetReply(path, ReplyScript().Send(reply)));
    }

    bool Crawl(std::u16string_view address) {
        return CrawlHttpSite({std::u16string(address), {}, {}}, harness.Environment());
    }

    // The request lines the server received (connection tests send nothing): the first
    // inOrder ones as they came, the rest sorted, since the page loop runs several at once.
    std::vector<std::string> RequestLines(std::size_t inOrder = SIZE_MAX) const {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests()) {
            if (!request.empty()) lines.push_back(request.substr(0, request.find("\r\n")));
        }
        std::sort(lines.begin() + static_cast<long>(std::min(inOrder, lines.size())), lines.end());
        return lines;
    }

    static std::string Get(std::string_view path) {
        return "GET " + std::string(path) + " HTTP/1.1";
    }

    std::vector<PageRow> SortedPages() const {
        std::vector<PageRow> pages = harness.Pages();
        std::sort(pages.begin(), pages.end(),
                  [](const PageRow& a, const PageRow& b) { return a.url < b.url; });
        return pages;
    }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    CrawlHarness harness;
};

TEST_F(HttpCrawlTest, ExcludedPagesAreNeverAskedAndPagesLeftOutOfTheMapAreRead) {
    Serve("/", Page(Links({"private/a.html", "private/b.html", "drafts/x.html", "c.html"})));
    // Were the excluded pages read, the pages they link to would be asked for too.
    Serve("/private/a.html", Page(Links({"from-private.html"})));
    Serve("/private/b.html", Page(Links({"from-private.html"})));
    Serve("/drafts/x.html", Page(Links({"/from-drafts.html"})));
    Serve("/from-drafts.html", Page("<p>d</p>"));
    Serve("/c.html", Page("<p>c</p>"));
    HttpCrawlRequest request{std::u16string(HOST), {}, {}};
    request.pageRules.exclusionRules = {{u"/private/*"},
                                        {u"x\\.html$", ExclusionRule::Syntax::REGULAR_EXPRESSION,
                                         ExclusionRule::Action::LEAVE_OUT_OF_MAP}};

    EXPECT_TRUE(CrawlHttpSite(request, harness.Environment()));

    EXPECT_EQ(RequestLines(2),
              (std::vector<std::string>{Get("/robots.txt"), Get("/"), Get("/c.html"),
                                        Get("/drafts/x.html"), Get("/from-drafts.html")}));
    EXPECT_EQ(SortedPages(), (std::vector<PageRow>{{At(u"/c.html"), PageState::REACHED},
                                                   {At(u"/drafts/x.html"), PageState::REACHED},
                                                   {At(u"/from-drafts.html"), PageState::REACHED},
                                                   {At(u"/private/a.html"), PageState::BLOCKED},
                                                   {At(u"/private/b.html"), PageState::BLOCKED}}));
    const SiteTree& tree = harness.tree;
    const std::uint32_t blocked = harness.PageAt(At(u"/private/b.html"));
    EXPECT_EQ(tree.page(blocked).exclusion, MapExclusion::RULE);
    EXPECT_EQ(tree.notes().Find(blocked, PageNotes::Kind::BLOCKING_RULE), u"/private/*");
    const std::uint32_t draft = harness.PageAt(At(u"/drafts/x.html"));
    EXPECT_EQ(tree.item(draft).inMap, 0);
    EXPECT_EQ(tree.page(draft).exclusion, MapExclusion::RULE);
    EXPECT_EQ(tree.notes().Find(draft, PageNotes::Kind::BLOCKING_RULE), u"re:x\\.html$");
    EXPECT_EQ(tree.item(harness.PageAt(At(u"/c.html"))).inMap, 1);
    EXPECT_NE(harness.LogText().find(u"\r\nPage rules: robots.txt obeyed, exclusion rules: do not "
                                     u"crawl /private/*; leave out of the map re:x\\.html$\r\n"),
              std::u16string::npos);
}

TEST_F(HttpCrawlTest, HostAloneAsksRootOnceThenEveryPageOnce) {
    Serve("/", Page(Links({"a.html", "/dir/b.html"})));
    Serve("/a.html", Page(Links({"dir/b.html", "http://other.test/x.html"}),
                          "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    Serve("/dir/b.html", Page(Links({"../c.html"})));
    Serve("/c.html", Page("<p>end</p>"));

    EXPECT_TRUE(Crawl(HOST));

    // Branches come before pages, so the page in dir/ is the first of the loop, as the log
    // shows. "/" is read twice from one request.
    EXPECT_EQ(RequestLines(2),
              (std::vector<std::string>{Get("/robots.txt"), Get("/"), Get("/a.html"),
                                        Get("/c.html"), Get("/dir/b.html")}));
    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(HOST), Ok(HOST),
                       Ok(u"/dir/b.html"), Ok(u"/a.html"), Ok(u"/c.html"), Summary(3, 3, 0, 3)}));
    EXPECT_EQ(SortedPages(), (std::vector<PageRow>{{At(u"/a.html"), PageState::REACHED},
                                                   {At(u"/c.html"), PageState::REACHED},
                                                   {At(u"/dir/b.html"), PageState::REACHED}}));

    const PageInfo& a = harness.tree.page(harness.PageAt(At(u"/a.html")));
    EXPECT_EQ(a.hasDate, 1);
    EXPECT_EQ(a.day, 6);
    EXPECT_EQ(a.month, 11);
    EXPECT_EQ(a.year, 1994);
    EXPECT_EQ(a.changeFrequency, ChangeFrequency::WEEKLY);
    EXPECT_FLOAT_EQ(a.priority, 0.5f);
    EXPECT_EQ(a.outerLinks, 1);
    EXPECT_EQ(harness.tree.item(harness.PageAt(At(u"/a.html"))).inMap, 1);

    EXPECT_EQ(harness.tree.processedCount(), 3u);
    EXPECT_TRUE(harness.progress.IsOkEnabled());
    EXPECT_EQ(harness.progress.SiteTotal(), 3u);
    EXPECT_EQ(harness.progress.SitePosition(), 3u);
    EXPECT_EQ(harness.finishedCount, 0);  // the user's OK ends the crawl
    EXPECT_EQ(harness.sourcePanel.pageCounter,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {0, 3}}));
    EXPECT_EQ(harness.siteMap.resetCount, 1);
    EXPECT_EQ(harness.siteMap.repaintCount, 1);
    EXPECT_EQ(harness.logView.lastScroll, test::RecordingLogView::Scroll::BOTTOM);
    // Every item reached the view as it was filed, in a place the view could show.
    EXPECT_EQ(harness.mirror.nodes, harness.tree.count());
    EXPECT_FALSE(harness.mirror.misplaced);
}

TEST_F(HttpCrawlTest, RequestsNameTheProgramAndItsVersion) {
    Serve("/", Page("<p>root</p>"));
    EXPECT_TRUE(Crawl(HOST));
    const std::vector<std::string> requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    for (const std::string& request : requests) {
        if (request.empty()) continue;  // the connection test
        EXPECT_NE(request.find("\r\nUser-Agent: Brindlewick/" BW_PROGRAM_VERSION "\r\n"),
                  std::string::npos)
            << request;
    }
}

TEST_F(HttpCrawlTest, ThePauseOfTheSettingsSpacesEveryRequest) {
    Serve("/", Page(Links({"a.html", "b.html"})));
    Serve("/a.html", Page("<p>a</p>"));
    Serve("/b.html", Page("<p>b</p>"));
    HttpCrawlRequest request{std::u16string(HOST), {}, {}};
    request.settings.pauseMs = 100;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(CrawlHttpSite(request, harness.Environment()));
    // The connection, "/" and two pages: three pauses at least.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(RequestLines(1), (std::vector<std::string>{Get("/robots.txt"), Get("/"),
                                                         Get("/a.html"), Get("/b.html")}));
}

TEST_F(HttpCrawlTest, TypedAddressFormsAndTheStartPage) {
    struct Case {
        std::u16string typed;
        std::vector<std::string> requests;
        std::u16string log;
    };
    const std::u16string typedPage = u"www.example.test/a.html";
    const Case cases[] = {
        {typedPage,
         {Get("/robots.txt"), Get("/a.html"), Get("/")},
         Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(typedPage), Ok(HOST), Ok(HOST),
                  Ok(typedPage), Ok(u"/a.html"), Summary(1, 1, 0, 1)})},
        // The prefix is dropped, so the log shows the address without it.
        {u"http://www.example.test/a.html",
         {Get("/robots.txt"), Get("/a.html"), Get("/")},
         Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(typedPage), Ok(HOST), Ok(HOST),
                  Ok(typedPage), Ok(u"/a.html"), Summary(1, 1, 0, 1)})},
        // The scheme is read without regard to letter case.
        {u"HTTP://www.example.test/a.html",
         {Get("/robots.txt"), Get("/a.html"), Get("/")},
         Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(typedPage), Ok(HOST), Ok(HOST),
                  Ok(typedPage), Ok(u"/a.html"), Summary(1, 1, 0, 1)})},
    };
    // The start page is read three times and "/" twice, each from one request.
    for (const Case& c : cases) {
        FaultHttpServer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Start(error)) << error;
        ScopedHostOverride mapped("www.example.test", fresh.Port());
        ASSERT_TRUE(fresh.SetReply("/", ReplyScript().Send(Page(Links({"a.html"})))));
        ASSERT_TRUE(fresh.SetReply("/a.html", ReplyScript().Send(Page("<p>a</p>"))));
        CrawlHarness run;
        EXPECT_TRUE(CrawlHttpSite({c.typed, {}, {}}, run.Environment()));

        std::vector<std::string> lines;
        for (const std::string& request : fresh.Requests()) {
            if (!request.empty()) lines.push_back(request.substr(0, request.find("\r\n")));
        }
        EXPECT_EQ(lines, c.requests);
        EXPECT_EQ(run.LogText(), c.log);
        EXPECT_EQ(run.Pages(), (std::vector<PageRow>{{At(u"/a.html"), PageState::REACHED}}));
    }
}

TEST_F(HttpCrawlTest, RootLocationIsFiledReachedAndReadFirstWithoutSecondRootFetch) {
    for (const char* location :
         {"http://www.example.test/index.html", "/index.html", "index.html"}) {
        SCOPED_TRACE(location);
        FaultHttpServer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Start(error)) << error;
        ScopedHostOverride mapped("www.example.test", fresh.Port());
        ASSERT_TRUE(fresh.SetReply(
            "/",
            ReplyScript().Send(Page("", "Content-Location: " + std::string(location) + "\r\n"))));
        ASSERT_TRUE(fresh.SetReply("/index.html", ReplyScript().Send(Page(Links({"other.html"})))));
        ASSERT_TRUE(fresh.SetReply("/other.html", ReplyScript().Send(Page("<p>o</p>"))));
        CrawlHarness run;
        EXPECT_TRUE(CrawlHttpSite({std::u16string(HOST), {}, {}}, run.Environment()));

        EXPECT_EQ(run.LogText(),
                  Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(HOST),
                           Ok(u"/index.html"), Ok(u"/other.html"), Summary(2, 2, 0, 2)}));
        EXPECT_EQ(run.Pages(), (std::vector<PageRow>{{At(u"/index.html"), PageState::REACHED},
                                                     {At(u"/other.html"), PageState::REACHED}}));
    }
}

TEST_F(HttpCrawlTest, RootLocationOnAnotherHostIsLoggedAndTheCrawlGoesOnFromTheRoot) {
    Serve("/", Page(Links({"a.html"}), "Content-Location: http://elsewhere.test/index.html\r\n"));
    Serve("/a.html", Page("<p>a</p>"));

    EXPECT_TRUE(Crawl(HOST));

    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(HOST),
                       u"Failed Internet HTTP Content Checking http://elsewhere.test/index.html: "
                       u"The server names it as the site's first page, but it is no page of "
                       u"this site; the crawl goes on from \"/\"",
                       Ok(HOST), Ok(u"/a.html"), Summary(1, 1, 0, 1)}));
    EXPECT_EQ(harness.Pages(), (std::vector<PageRow>{{At(u"/a.html"), PageState::REACHED}}));
    EXPECT_EQ(harness.finishedCount, 0);
}

TEST_F(HttpCrawlTest, StartPageLocationIsFiledWithoutSecondStartFetch) {
    Serve("/docs/", Page("", "Content-Location: start.html\r\n"));
    Serve("/", Page("<p>root</p>"));
    Serve("/docs/start.html", Page("<p>start</p>"));

    EXPECT_TRUE(Crawl(u"www.example.test/docs/"));

    EXPECT_EQ(RequestLines(), (std::vector<std::string>{Get("/robots.txt"), Get("/docs/"), Get("/"),
                                                        Get("/docs/start.html")}));
    EXPECT_EQ(harness.Pages(),
              (std::vector<PageRow>{{At(u"/docs/start.html"), PageState::REACHED}}));
}

TEST_F(HttpCrawlTest, RootThatFailsEndsEarlyAfterItsSecondFetch) {
    EXPECT_FALSE(Crawl(HOST));

    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Failed(HOST), Failed(HOST),
                       NOTHING_FOUND, Summary(0, 0, 0, 0)}));
    EXPECT_EQ(harness.finishedCount, 1);
    EXPECT_EQ(harness.progressView.createCount, 1);
    EXPECT_EQ(harness.progressView.destroyCount, 1);
    EXPECT_EQ(harness.tree.count(), 1u);
    EXPECT_EQ(harness.sourcePanel.pageCounter.size(), 1u);
}

TEST_F(HttpCrawlTest, PageThatFailsInTheLoopIsLoggedOnceAndStaysUnreached) {
    Serve("/", Page(Links({"a.html", "missing.html", "z.html"})));
    Serve("/a.html", Page("<p>a</p>"));
    Serve("/z.html", Page(Links({"missing.html"})));

    EXPECT_TRUE(Crawl(HOST));

    EXPECT_EQ(RequestLines(2),
              (std::vector<std::string>{Get("/robots.txt"), Get("/"), Get("/a.html"),
                                        Get("/missing.html"), Get("/z.html")}));
    EXPECT_EQ(harness.LogText(), Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(HOST),
                                          Ok(HOST), Ok(u"/a.html"), Failed(u"/missing.html"),
                                          Ok(u"/z.html"), Summary(3, 2, 1, 2)}));
    const std::uint32_t missing = harness.PageAt(At(u"/missing.html"));
    EXPECT_EQ(harness.tree.page(missing).state(), PageState::UNREACHED);
    EXPECT_EQ(harness.tree.page(missing).visited(), 1);
    EXPECT_EQ(harness.tree.page(missing).changeFrequency, ChangeFrequency::NOT_SET);
    EXPECT_EQ(harness.tree.item(missing).inMap, 0);
    EXPECT_EQ(harness.tree.processedCount(), 2u);
    EXPECT_EQ(harness.progress.SitePosition(), 2u);
}

TEST_F(HttpCrawlTest, EveryPageReadIsAnalysedWhateverItsCharacterSetDeclaration) {
    struct Case {
        const char* what;
        std::string path;
        std::string reply;
        std::u16string linked;
    };
    const Case cases[] = {
        {"meta declaration", "/meta.html",
         Page("<meta charset=\"utf-8\"><a href=\"t1.html\">x</a>"), At(u"/t1.html")},
        {"Content-Type charset", "/type.html",
         Page("<a href=\"t2.html\">x</a>", "Content-Type: text/html; charset=windows-1251\r\n"),
         At(u"/t2.html")},
        {"undeclared UTF-8", "/utf8.html", Page("<a href=\"caf\xc3\xa9.html\">x</a>"),
         At(u"/caf\u00e9.html")},
        {"undeclared single-byte text", "/latin.html",
         Page("<p>caf\xe9</p><a href=\"t3.html\">x</a>"), At(u"/t3.html")},
        {"declared outside the table", "/iso.html",
         Page("<meta charset=\"iso-8859-1\"><a href=\"t4.html\">x</a>"), At(u"/t4.html")},
    };
    std::vector<std::string_view> hrefs;
    for (const Case& c : cases) {
        hrefs.push_back(std::string_view(c.path).substr(1));
        Serve(c.path, c.reply);
    }
    Serve("/", Page(Links({hrefs[0], hrefs[1], hrefs[2], hrefs[3], hrefs[4], "empty.html"})));
    Serve("/empty.html", Page(""));

    EXPECT_TRUE(Crawl(HOST));

    for (const Case& c : cases) {
        const std::uint32_t page = harness.PageAt(At(std::u16string(c.path.begin(), c.path.end())));
        ASSERT_NE(page, 0u) << c.what;
        EXPECT_EQ(harness.tree.page(page).state(), PageState::REACHED) << c.what;
        EXPECT_NE(harness.PageAt(c.linked), 0u) << c.what;
    }
    // An empty page has nothing to read: its fetch is logged as done, the page stays out.
    const std::uint32_t empty = harness.PageAt(At(u"/empty.html"));
    EXPECT_EQ(harness.tree.page(empty).state(), PageState::UNREACHED);
    EXPECT_NE(harness.LogText().find(Ok(u"/empty.html")), std::u16string::npos);
}

TEST_F(HttpCrawlTest, ModificationDateIsKeptOnlyWhenItIsARealDate) {
    struct Case {
        std::string path;
        std::string header;
        std::uint8_t hasDate, day, month;
        std::uint16_t year;
    };
    const Case cases[] = {
        {"/rfc.html", "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 1, 6, 11, 1994},
        {"/leap.html", "Last-Modified: Sat, 29 Feb 2020 10:00:00 GMT\r\n", 1, 29, 2, 2020},
        {"/lower.html", "Last-Modified: Sun, 06 nov 1994 08:49:37 GMT\r\n", 0, 0, 0, 0},
        {"/feb31.html", "Last-Modified: Mon, 31 Feb 2020 00:00:00 GMT\r\n", 0, 0, 0, 0},
        {"/garbage.html", "Last-Modified: yesterday\r\n", 0, 0, 0, 0},
        {"/none.html", "", 0, 0, 0, 0},
    };
    std::string root = "<html>";
    for (const Case& c : cases) {
        root += "<a href=\"" + c.path + "\">x</a>";
        Serve(c.path, Page("<p>dated</p>", c.header));
    }
    Serve("/", Page(root));

    EXPECT_TRUE(Crawl(HOST));

    for (const Case& c : cases) {
        const PageInfo& info =
            harness.tree.page(harness.PageAt(At(std::u16string(c.path.begin(), c.path.end()))));
        EXPECT_EQ(info.state(), PageState::REACHED) << c.path;
        EXPECT_EQ(info.hasDate, c.hasDate) << c.path;
        EXPECT_EQ(info.day, c.day) << c.path;
        EXPECT_EQ(info.month, c.month) << c.path;
        EXPECT_EQ(info.year, c.year) << c.path;
    }
}

TEST_F(HttpCrawlTest, HostRefusingConnectionsEndsNormallyWithAnEmptyTree) {
    test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    host.emplace("www.example.test", refusing.Port());

    EXPECT_TRUE(Crawl(u"www.example.test/a.html"));

    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES,
                       u"Failed Connecting to Internet HTTP URL www.example.test: Connection "
                       u"refused",
                       Failed(u"www.example.test/a.html", u"Connection refused"),
                       Failed(u"www.example.test", u"Connection refused"),
                       Failed(u"www.example.test/a.html", u"Connection refused"), NOTHING_FOUND,
                       Summary(0, 0, 0, 0)}));
    EXPECT_EQ(harness.tree.count(), 1u);
    EXPECT_EQ(harness.progressView.createCount, 1);
    EXPECT_TRUE(harness.progress.IsOkEnabled());
    EXPECT_EQ(harness.finishedCount, 0);
    EXPECT_EQ(harness.sourcePanel.pageCounter,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 0}, {0, 0}}));
}

TEST_F(HttpCrawlTest, HostTooShortForASiteEndsEarlyAndFetchesNothingOfTheEarlierSite) {
    Serve("/", Page(Links({"a.html", "b.html"})));
    Serve("/a.html", Page("<p>a</p>"));
    ASSERT_TRUE(Crawl(HOST));
    ASSERT_TRUE(harness.tree.SetVisited(harness.PageAt(At(u"/b.html")), false));
    const std::size_t requestsBefore = RequestLines().size();
    ScopedHostOverride shortHost("a.io", server.Port());

    EXPECT_FALSE(Crawl(u"a.io/x.html"));

    const std::vector<std::string> lines = RequestLines();
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + static_cast<long>(requestsBefore), lines.end()),
        (std::vector<std::string>{Get("/robots.txt"), Get("/x.html"), Get("/")}));
    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, u"OK Connecting to Internet HTTP URL a.io",
                       Failed(u"a.io/x.html"), Ok(u"a.io"),
                       u"Failed Internet HTTP Content Checking a.io: A site's host name needs at "
                       u"least 5 characters",
                       NOTHING_FOUND, Summary(0, 0, 0, 0)}));
    EXPECT_EQ(harness.tree.count(), 0u) << "the earlier site is not shown as this crawl's";
    EXPECT_EQ(harness.finishedCount, 1);
    EXPECT_EQ(harness.progressView.createCount, 2);
    EXPECT_EQ(harness.progressView.destroyCount, 1);  // the second crawl's, at its early end
}

// A stop asked while a page is awaited ends that fetch at once, unlogged, and the crawl as a
// normal end: the pages read so far are kept, the awaited one stays unvisited and no further
// page is asked for. One connection, so that the page after the awaited one waits its turn.
TEST_F(HttpCrawlTest, StopWhileAPageIsAwaitedEndsTheCrawlKeepingThePagesRead) {
    Serve("/", Page(Links({"a.html", "b.html", "c.html"})));
    Serve("/a.html", Page("<p>a</p>"));
    ASSERT_TRUE(server.SetReply("/b.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
    Serve("/c.html", Page("<p>c</p>"));
    harness.control.onBreath = [this] {
        const std::vector<std::string> lines = RequestLines();
        if (!lines.empty() && lines.back() == Get("/b.html")) harness.control.stopRequested = true;
    };
    HttpCrawlRequest request{std::u16string(HOST), {}, {}};
    request.settings.connections = 1;

    EXPECT_TRUE(CrawlHttpSite(request, harness.Environment()));

    EXPECT_EQ(RequestLines(), (std::vector<std::string>{Get("/robots.txt"), Get("/"),
                                                        Get("/a.html"), Get("/b.html")}));
    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK,
                       u"Crawl settings: 1 connection at once, no pause between requests, "
                       u"certificates verified",
                       PAGE_RULES, CONNECT_OK, Ok(HOST), Ok(HOST), Ok(u"/a.html"), STOPPED,
                       Summary(3, 1, 0, 1)}));
    EXPECT_EQ(SortedPages(), (std::vector<PageRow>{{At(u"/a.html"), PageState::REACHED},
                                                   {At(u"/b.html"), PageState::UNREACHED},
                                                   {At(u"/c.html"), PageState::UNREACHED}}));
    EXPECT_EQ(harness.tree.page(harness.PageAt(At(u"/b.html"))).visited(), 0);
    EXPECT_TRUE(harness.progress.IsOkEnabled());
    EXPECT_EQ(harness.finishedCount, 0);
}

TEST_F(HttpCrawlTest, ProgressDisplayThatCannotOpenEndsEarlyBeforeAnyRequest) {
    Serve("/", Page(Links({"a.html"})));
    harness.progressView.creatable = false;

    EXPECT_FALSE(Crawl(HOST));

    EXPECT_TRUE(RequestLines().empty());
    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, NOTHING_FOUND, Summary(0, 0, 0, 0)}));
    EXPECT_EQ(harness.finishedCount, 1);
}

TEST_F(HttpCrawlTest, RelativeLinksResolveAgainstThePageTheyAreOn) {
    Serve("/", Page("<p>root</p>"));
    Serve("/docs/start.html", Page(Links({"next.html", "#top", "sub/deep.html#part"})));
    Serve("/docs/next.html", Page(Links({"../top.html#frag", "./sub/deep.html", "start.html"})));
    Serve("/docs/sub/deep.html", Page(Links({"../../top.html", "mailto:me@example.test"})));
    Serve("/top.html", Page("<base href=\"/docs/sub/\"><a href=\"../start.html\">x</a>"));

    EXPECT_TRUE(Crawl(u"www.example.test/docs/start.html"));

    EXPECT_EQ(SortedPages(), (std::vector<PageRow>{{At(u"/docs/next.html"), PageState::REACHED},
                                                   {At(u"/docs/start.html"), PageState::REACHED},
                                                   {At(u"/docs/sub/deep.html"), PageState::REACHED},
                                                   {At(u"/top.html"), PageState::REACHED}}));
    // Every address is asked once: robots.txt, the start page, "/", then the pages the loop
    // reads (the start page among them, from the first answer).
    std::vector<std::string> lines = RequestLines();
    ASSERT_EQ(lines.size(), 6u);
    std::sort(lines.begin() + 3, lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{Get("/robots.txt"), Get("/docs/start.html"),
                                               Get("/"), Get("/docs/next.html"),
                                               Get("/docs/sub/deep.html"), Get("/top.html")}));
}

TEST_F(HttpCrawlTest, PagePathsAreRequestedAndLoggedInCanonicalForm) {
    Serve("/", Page(Links({"a%20b.html", "caf%C3%A9.html"})));
    Serve("/a%20b.html", Page("<p>space</p>"));
    Serve("/caf%C3%A9.html", Page("<p>accent</p>"));

    EXPECT_TRUE(Crawl(HOST));

    EXPECT_EQ(RequestLines(2),
              (std::vector<std::string>{Get("/robots.txt"), Get("/"), Get("/a%20b.html"),
                                        Get("/caf%C3%A9.html")}));
    EXPECT_EQ(harness.LogText(),
              Entries({SESSION_OK, SETTINGS, PAGE_RULES, CONNECT_OK, Ok(HOST), Ok(HOST),
                       Ok(u"/a%20b.html"), Ok(u"/caf%C3%A9.html"), Summary(2, 2, 0, 2)}));
    EXPECT_EQ(SortedPages(), (std::vector<PageRow>{{At(u"/a b.html"), PageState::REACHED},
                                                   {At(u"/caf\u00e9.html"), PageState::REACHED}}));
}

TEST_F(HttpCrawlTest, OddRepliesAreReadOrLoggedAndTheLoopGoesOn) {
    Serve("/", Page(Links({"old.html", "chunked.html", "unsized.html", "reset.html"})));
    Serve("/old.html", "HTTP/1.0 200 OK\r\nContent-Length: 24\r\n\r\n<a href=\"t1.html\">x</a>");
    Serve("/chunked.html",
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
          "c\r\n<a href=\"t2.\r\nc\r\nhtml\">x</a>\r\n0\r\n\r\n");
    Serve("/unsized.html", "HTTP/1.1 200 OK\r\n\r\n<a href=\"t3.html\">x</a>");
    ASSERT_TRUE(server.SetReply("/reset.html", ReplyScript().Reset()));
    for (const char* target : {"/t1.html", "/t2.html", "/t3.html"}) Serve(target, Page("<p/>"));

    EXPECT_TRUE(Crawl(HOST));

    for (std::u16string_view path : {u"/old.html", u"/chunked.html", u"/unsized.html", u"/t1.html",
                                     u"/t2.html", u"/t3.html"}) {
        const std::uint32_t page = harness.PageAt(At(path));
        ASSERT_NE(page, 0u);
        EXPECT_EQ(harness.tree.page(page).state(), PageState::REACHED);
    }
    EXPECT_EQ(harness.tree.page(harness.PageAt(At(u"/reset.html"))).state(), PageState::UNREACHED);
    EXPECT_NE(harness.LogText().find(u"\r\n" +
                                     Failed(u"/reset.html",
                                            u"No reply: the server "
                                            u"closed the connection") +
                                     u"\r\n"),
              std::u16string::npos);
}

}  // namespace
}  // namespace bw
