// Redirects met by the crawl, from the scripted fault server: within the site, to another
// site, to a folder, to a page that fails, in a loop, in chains of ten and eleven, and at the
// start to another host.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"

namespace bw {
namespace {

using test::CrawlHarness;
using test::FaultHttpServer;
using test::ReplyScript;

// No Content-Type is sent, and the tests still expect the links in such a body to be followed.
std::string Page(std::string_view body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

// The location is sent as given, so a test can pass a path, a relative name or a full address. The
// status is the code with its reason, as in "302 Found".
std::string Moved(std::string_view location, std::string_view status = "301 Moved Permanently") {
    return "HTTP/1.1 " + std::string(status) + "\r\nLocation: " + std::string(location) +
           "\r\nContent-Length: 0\r\n\r\n";
}

std::string Links(std::initializer_list<std::string_view> hrefs) {
    std::string html = "<html><body>";
    for (std::string_view href : hrefs) html += "<a href=\"" + std::string(href) + "\">x</a>";
    return html + "</body></html>";
}

std::u16string At(std::u16string_view path) {
    return u"http://www.example.test" + std::u16string(path);
}

class RedirectCrawlTest : public ::testing::Test {
  protected:
    // The server must be running before its port can be mapped to the host name.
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

    // How often each path was asked, by its request line.
    std::size_t Asked(std::string_view path) const {
        // The line is matched through its end, so asking for "/docs" does not also count the
        // requests for "/docs/".
        const std::string line = "GET " + std::string(path) + " HTTP/1.1\r\n";
        const std::vector<std::string> requests = server.Requests();
        return static_cast<std::size_t>(std::count_if(
            requests.begin(), requests.end(),
            [&line](const std::string& request) { return request.starts_with(line); }));
    }

    bool Logged(std::u16string_view line) const {
        // Text and line are both wrapped in line breaks, so that only a whole line matches, the
        // first and last included. Otherwise "OK Getting HTTP Page /old.html" would be found
        // inside the longer line about its redirect.
        return (u"\r\n" + harness.log.Text() + u"\r\n")
                   .find(u"\r\n" + std::u16string(line) + u"\r\n") != std::u16string::npos;
    }

    const PageInfo& Info(std::u16string_view url) {
        const std::uint32_t page = harness.PageAt(url);
        // A fatal assertion can be used only in a function returning void, so a missing page is
        // reported here and the test runs on.
        EXPECT_NE(page, 0u) << WideToUtf8(url);
        return harness.tree.page(page);
    }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    CrawlHarness harness;
};

TEST_F(RedirectCrawlTest, ATargetOnTheSiteIsFiledAndTheRedirectShownWithIt) {
    Serve("/", Page(Links({"old.html", "folder.html", "gone.html"})));
    Serve("/old.html", Moved("/new.html"));
    Serve("/new.html", Page("<p>new</p>"));
    // The host is written in capitals and still means this site. The way goes on over two hops,
    // from /docs to /docs/, whose answer names index.html, that is /docs/index.html.
    Serve("/folder.html", Moved("http://WWW.example.test/docs", "302 Found"));
    Serve("/docs", Moved("/docs/", "307 Temporary Redirect"));
    ASSERT_TRUE(server.SetReply(
        "/docs/", ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Location: index.html\r\n"
                                     "Content-Length: 0\r\n\r\n")));
    // This page links back to old.html, which gives the crawl a second reason to ask for an
    // address it has already dealt with.
    Serve("/docs/index.html", Page(Links({"../old.html"})));
    Serve("/gone.html", Moved("/missing.html", "308 Permanent Redirect"));

    EXPECT_TRUE(Crawl(u"www.example.test"));

    const std::uint32_t old = harness.PageAt(At(u"/old.html"));
    ASSERT_NE(old, 0u);
    EXPECT_EQ(harness.tree.page(old).state(), PageState::REDIRECTED);
    // A target on the same site is kept as a path, without scheme and host; one on another site is
    // kept in full, as the next test shows.
    EXPECT_EQ(harness.tree.RedirectTarget(old), u"/new.html");
    EXPECT_EQ(harness.tree.item(old).inMap, 0);
    EXPECT_EQ(harness.tree.item(old).image, ItemImage::IMAGE_PAGE_REDIRECTED);
    EXPECT_EQ(harness.tree.page(old).innerLinks, 1);  // the target is its link
    EXPECT_EQ(Info(At(u"/new.html")).state(), PageState::REACHED);
    EXPECT_TRUE(
        Logged(u"OK Getting HTTP Page /old.html redirected to http://www.example.test/new.html"));
    EXPECT_TRUE(Logged(u"OK Getting HTTP Page /new.html"));

    // To a folder: its location is asked of the server, from the answer already in hand.
    EXPECT_EQ(harness.tree.RedirectTarget(harness.PageAt(At(u"/folder.html"))), u"/docs/");
    EXPECT_EQ(Info(At(u"/docs/index.html")).state(), PageState::REACHED);

    // To a page that fails: nothing is filed, the page stays unreached.
    const std::uint32_t gone = harness.PageAt(At(u"/gone.html"));
    // The redirect worked but its target answered 404, so the page counts as failed: it keeps no
    // target, and the missing address does not enter the tree.
    EXPECT_EQ(harness.tree.page(gone).state(), PageState::UNREACHED);
    EXPECT_TRUE(harness.tree.RedirectTarget(gone).empty());
    EXPECT_EQ(harness.PageAt(At(u"/missing.html")), 0u);
    EXPECT_TRUE(
        Logged(u"Failed Getting HTTP Page /gone.html redirected to "
               u"http://www.example.test/missing.html: HTTP status 404 Not Found"));

    // Each address was asked once, the redirects' targets included.
    for (const char* path : {"/old.html", "/new.html", "/folder.html", "/docs", "/docs/",
                             "/docs/index.html", "/gone.html", "/missing.html"}) {
        EXPECT_EQ(Asked(path), 1u) << path;
    }
}

TEST_F(RedirectCrawlTest, ATargetOnAnotherSiteIsAnOuterLinkAndNotAsked) {
    Serve("/", Page(Links({"out.html"})));
    // Nothing is scripted or mapped for elsewhere.test; the crawl has to recognise the foreign
    // host from the Location alone and stop there.
    Serve("/out.html", Moved("https://elsewhere.test/x.html"));

    EXPECT_TRUE(Crawl(u"www.example.test"));

    const std::uint32_t out = harness.PageAt(At(u"/out.html"));
    EXPECT_EQ(harness.tree.page(out).state(), PageState::REDIRECTED);
    EXPECT_EQ(harness.tree.RedirectTarget(out), u"https://elsewhere.test/x.html");
    EXPECT_EQ(harness.tree.page(out).outerLinks, 1);
    // Only out.html is filed: the target on the other site adds an outer link to that page, not a
    // page of its own.
    EXPECT_EQ(harness.tree.pageCount(), 1u);
    EXPECT_TRUE(
        Logged(u"OK Getting HTTP Page /out.html redirected to another site: "
               u"https://elsewhere.test/x.html"));
    // A redirect is no failure, and no page of the map.
    EXPECT_TRUE(harness.LogText().ends_with(
        u"Summary: 1 page found, 0 reached, 0 failed, 1 redirected, 0 in the map"));
}

TEST_F(RedirectCrawlTest, LoopsAndLongChainsEndAsFailures) {
    Serve("/", Page(Links({"loop1.html", "c0.html", "d0.html", "mail.html"})));
    Serve("/loop1.html", Moved("/loop2.html"));
    Serve("/loop2.html", Moved("/loop1.html"));
    // c0 to c11: eleven redirects in a row; d0 to d10: ten.
    for (int i = 0; i <= 10; ++i) {
        Serve("/c" + std::to_string(i) + ".html", Moved("/c" + std::to_string(i + 1) + ".html"));
        // The d chain stops one step earlier: i = 9 sends d9.html to d10.html, which is served as
        // a page below. Its locations are relative names, so each must be resolved against the
        // address that redirected.
        if (i < 10) {
            Serve("/d" + std::to_string(i) + ".html",
                  Moved("d" + std::to_string(i + 1) + ".html", "302 Found"));
        }
    }
    Serve("/c11.html", Page("<p>too far</p>"));
    Serve("/d10.html", Page("<p>far enough</p>"));
    // A mailto address cannot be fetched, so the crawl has no target to follow and falls back on
    // the 301 itself as the failure.
    Serve("/mail.html", Moved("mailto:me@example.test"));

    EXPECT_TRUE(Crawl(u"www.example.test"));

    EXPECT_EQ(Info(At(u"/loop1.html")).state(), PageState::UNREACHED);
    EXPECT_TRUE(
        Logged(u"Failed Getting HTTP Page /loop1.html: Redirects in a loop at "
               u"http://www.example.test/loop1.html"));
    // loop1 leads to loop2 and back to loop1, and the loop is noticed there, before loop1 is asked
    // for a second time.
    EXPECT_EQ(Asked("/loop1.html"), 1u);
    EXPECT_EQ(Asked("/loop2.html"), 1u);

    EXPECT_EQ(Info(At(u"/c0.html")).state(), PageState::UNREACHED);
    EXPECT_TRUE(
        Logged(u"Failed Getting HTTP Page /c0.html: Redirected more than 10 times in a row"));
    // The answer of c10.html is the eleventh redirect in the row. It has to be fetched for the
    // limit to be passed, and c11.html must then be left alone although it would answer with a
    // page.
    EXPECT_EQ(Asked("/c10.html"), 1u);
    EXPECT_EQ(Asked("/c11.html"), 0u);

    // The target shown is the end of the chain, not d1.html, the first step. Ten redirects are
    // still within the limit.
    EXPECT_EQ(harness.tree.RedirectTarget(harness.PageAt(At(u"/d0.html"))), u"/d10.html");
    EXPECT_EQ(Info(At(u"/d10.html")).state(), PageState::REACHED);

    // A redirect whose Location is no address of the web is the failure it is.
    EXPECT_EQ(Info(At(u"/mail.html")).state(), PageState::UNREACHED);
    EXPECT_TRUE(Logged(u"Failed Getting HTTP Page /mail.html: HTTP status 301 Moved Permanently"));
}

TEST_F(RedirectCrawlTest, ARootMovedToAnotherHostMovesTheCrawl) {
    const ScopedHostOverride bare("example.test", server.Port());
    Serve("/", Moved("http://www.example.test/home.html"));
    Serve("/home.html", Page(Links({"a.html"})));
    Serve("/a.html", Page("<p>a</p>"));

    EXPECT_TRUE(Crawl(u"example.test"));

    EXPECT_EQ(harness.tree.siteName(), u"www.example.test");
    EXPECT_TRUE(Logged(
        u"OK Getting HTTP Page example.test redirected to http://www.example.test/home.html"));
    EXPECT_TRUE(Logged(u"OK Moving to Internet HTTP Site http://www.example.test"));
    EXPECT_EQ(Info(At(u"/home.html")).state(), PageState::REACHED);
    EXPECT_EQ(Info(At(u"/a.html")).state(), PageState::REACHED);
    // home.html was already fetched in following the redirect, and that answer must serve as the
    // page without a second request.
    EXPECT_EQ(Asked("/home.html"), 1u);
}

}  // namespace
}  // namespace bw
