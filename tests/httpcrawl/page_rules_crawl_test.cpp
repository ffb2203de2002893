// What a site asks of crawlers, as the HTTP crawl obeys it: the robots.txt asked once at the
// start, robots directives and canonical addresses in the markup and in the reply's headers.
// The site is scripted on the fault server, so that every request it receives is known.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "crawl_harness.h"
#include "httpcrawl/http_crawl.h"
#include "platform/files/scratch_folder.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "sitemap/site_map_writer.h"

namespace bw {
namespace {

using test::CrawlHarness;
using test::FaultHttpServer;
using test::ReplyScript;
using ::testing::Contains;
using ::testing::Not;

// Crawls are started with this bare host name, while At and ROBOTS_FAILED spell the same host with
// its scheme. The three must stay in step with the host override in SetUp, or the lookups find no
// page.
constexpr std::u16string_view HOST = u"www.example.test";
// The prefix ends in a colon and a space, so that a case can append its reason to get the full log
// entry, or test that no entry starts this way.
constexpr std::u16string_view ROBOTS_FAILED =
    u"Failed Getting HTTP Page http://www.example.test/robots.txt: ";

// The extra headers are pasted in as they are, so each must be a whole line ending in \r\n, as in
// "X-Robots-Tag: none\r\n"; without it the header would run into Content-Length. The length is
// counted from the body, so the two cannot disagree.
std::string Page(std::string_view body, std::string_view headers = {}) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + std::string(headers) +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

// The zero Content-Length tells the client that the reply is complete after the blank line, with
// no body to wait for.
std::string Status(std::string_view statusLine) {
    return "HTTP/1.1 " + std::string(statusLine) + "\r\nContent-Length: 0\r\n\r\n";
}

// The hrefs and the head go into the markup unescaped. A relative href counts from the page that
// serves it, so "index.html" served at /docs/ would mean /docs/index.html.
std::string Links(std::initializer_list<std::string_view> hrefs, std::string_view head = {}) {
    std::string html = "<html><head>" + std::string(head) + "</head><body>";
    for (std::string_view href : hrefs) html += "<a href=\"" + std::string(href) + "\">x</a>";
    return html + "</body></html>";
}

std::u16string At(std::u16string_view path) {
    return u"http://www.example.test" + std::u16string(path);
}

class HttpPageRulesTest : public ::testing::Test {
  protected:
    // The port is known only once the server has started, so the override comes second. A fatal
    // failure here keeps the test body from running.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
    }

    // A failed assertion leaves only this helper, not the test that called it. A path that is
    // never served answers 404, which several tests count on.
    void Serve(std::string_view path, std::string_view reply) {
        ASSERT_TRUE(server.SetReply(path, ReplyScript().Send(reply)));
    }

    // The crawl fills the fixture's harness, the one that Info, InMap and Note read afterwards.
    // Tests that crawl more than once make a harness for each run instead, so that no pages carry
    // over.
    bool Crawl(std::u16string_view address, PageRuleSettings rules = {}) {
        HttpCrawlRequest request{std::u16string(address), {}, rules};
        return CrawlHttpSite(request, harness.Environment());
    }

    // The paths the server was asked for, in the order asked.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const std::string& request : server.Requests()) {
            if (request.empty()) continue;  // the connection test
            // In "GET /a.html HTTP/1.1" the first space is at 3, so start is 4; the next space is
            // at 11, and the 7 characters between them are "/a.html".
            const std::size_t start = request.find(' ') + 1;
            paths.push_back(request.substr(start, request.find(' ', start) - start));
        }
        return paths;
    }

    // PageAt gives 0 for an address that is not filed, and neither this helper nor the two below
    // check for it. Assert on PageAt first where the page may be missing.
    const PageInfo& Info(std::u16string_view path) const {
        return harness.tree.page(harness.PageAt(At(path)));
    }
    std::uint8_t InMap(std::u16string_view path) const {
        return harness.tree.item(harness.PageAt(At(path))).inMap;
    }
    std::u16string_view Note(std::u16string_view path, PageNotes::Kind kind) const {
        return harness.tree.notes().Find(harness.PageAt(At(path)), kind);
    }

    // Members are destroyed in reverse order, so the host override is gone before the server it
    // points to stops. The override is optional because it can be made only after the server has
    // its port.
    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    CrawlHarness harness;
};

// The robots.txt rules are checked from three sides: the requests the server received, the state
// and rule kept with each page, and the log with its closing counts.
TEST_F(HttpPageRulesTest, DisallowedAddressesAreShownBlockedAndNeverAsked) {
    // The group for every crawler shuts the whole site, so a page that is reached proves that the
    // group naming Brindlewick was used in its place. Within that group the Allow line is longer
    // than the Disallow line it contradicts, and it wins for open.html.
    Serve("/robots.txt", Page("User-agent: *\nDisallow: /\n\n"
                              "User-agent: Brindlewick\nDisallow: /private/\n"
                              "Allow: /private/open.html\nDisallow: /*.php$\n"
                              "Sitemap: http://www.example.test/sitemap.xml\n",
                              ""));
    // shop.php and shop.php.html differ only in what follows ".php": the $ in the rule ties it to
    // the end of the address, so it blocks the first and not the second.
    Serve("/", Page(Links({"a.html", "private/secret.html", "private/open.html", "shop.php",
                           "shop.php.html", "private/", "moved.html"})));
    Serve("/a.html", Page("<p>a</p>"));
    Serve("/private/open.html", Page("<p>open</p>"));
    Serve("/shop.php.html", Page("<p>not the .php rule</p>"));
    // A redirect on the site to a disallowed address is not followed there.
    Serve("/moved.html",
          "HTTP/1.1 301 Moved\r\nLocation: /private/new.html\r\n"
          "Content-Length: 0\r\n\r\n");

    EXPECT_TRUE(Crawl(HOST));

    const std::vector<std::string> paths = Paths();
    ASSERT_FALSE(paths.empty());
    // The rules have to be known before any page is asked for, so robots.txt must be the first
    // request, and one answer must serve the whole crawl.
    EXPECT_EQ(paths.front(), "/robots.txt");
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/robots.txt"), 1);
    // The last of these is linked from no page: it is known only from the Location of /moved.html,
    // so this also checks that a redirect's target is held against the rules before it is asked
    // for.
    for (const char* never :
         {"/private/secret.html", "/shop.php", "/private/", "/private/new.html"}) {
        EXPECT_THAT(paths, Not(Contains(never)));
    }
    struct Expected {
        std::u16string_view path;
        PageState state;
        std::u16string_view rule;
    };
    // A blocked page keeps the rule that blocked it, word for word as robots.txt has it; a page
    // that was reached has an empty note.
    const Expected pages[] = {
        {u"/a.html", PageState::REACHED, u""},
        {u"/private/open.html", PageState::REACHED, u""},
        {u"/shop.php.html", PageState::REACHED, u""},
        {u"/private/secret.html", PageState::BLOCKED, u"Disallow: /private/"},
        {u"/shop.php", PageState::BLOCKED, u"Disallow: /*.php$"},
    };
    for (const Expected& page : pages) {
        SCOPED_TRACE(WideToUtf8(page.path));
        ASSERT_NE(harness.PageAt(At(page.path)), 0u);
        EXPECT_EQ(Info(page.path).state(), page.state);
        EXPECT_EQ(InMap(page.path), page.state == PageState::REACHED ? 1 : 0);
        EXPECT_EQ(Note(page.path, PageNotes::Kind::BLOCKING_RULE), page.rule);
    }
    const std::vector<std::u16string> entries = harness.Entries();
    EXPECT_THAT(entries, Contains(u"OK Getting HTTP Page http://www.example.test/robots.txt"));
    EXPECT_THAT(entries, Contains(u"OK Getting HTTP Page http://www.example.test/robots.txt "
                                  u"Sitemap: http://www.example.test/sitemap.xml"));
    // The redirecting page was itself allowed and asked for, so it ends as a failure that names
    // the rule, not as a blocked page.
    EXPECT_THAT(entries, Contains(u"Failed Getting HTTP Page /moved.html redirected to "
                                  u"http://www.example.test/private/new.html: Blocked by "
                                  u"robots.txt: Disallow: /private/"));
    // The six are the linked files: a.html, open.html and shop.php.html reached, moved.html
    // failed, secret.html and shop.php blocked. Neither the start page "/" nor the folder private/
    // is counted.
    EXPECT_EQ(entries.back(),
              u"Summary: 6 pages found, 3 reached, 1 failed, 2 blocked, 3 in the map");
}

// Each case changes only the answer to robots.txt, or whether it is obeyed, and looks at what
// becomes of /a.html. A missing or gone file means no rules, while a server error shuts the whole
// site.
TEST_F(HttpPageRulesTest, WhatTheRobotsFileAnswersDecidesForTheWholeSite) {
    struct Case {
        const char* what;
        std::optional<std::string> robots;  // the reply to /robots.txt; none: not scripted (404)
        bool obey;
        PageState state;         // of /a.html
        std::u16string failure;  // the robots.txt entry's reason, if it failed
        bool asked;              // robots.txt was asked
    };
    // The cut-off reply promises 10 bytes and sends the 4 of "User", which hold no rule, so
    // nothing is blocked. The redirected one leads to /r.txt, whose "Disallow: /a" matches /a.html
    // but not "/", so the page is still found through its link and then blocked.
    const Case cases[] = {
        {"missing", std::nullopt, true, PageState::REACHED, u"", true},
        {"gone", Status("410 Gone"), true, PageState::REACHED, u"", true},
        {"server error", Status("503 Service Unavailable"), true, PageState::BLOCKED,
         u"HTTP status 503 Service Unavailable; every page is blocked", true},
        {"cut off", std::string("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nUser"), true,
         PageState::REACHED, u"", true},
        {"redirected", std::string("HTTP/1.1 302 Found\r\nLocation: /r.txt\r\n\r\n"), true,
         PageState::BLOCKED, u"", true},
        {"not obeyed", Status("503 Service Unavailable"), false, PageState::REACHED, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server for each case keeps its list of requests to that case alone, which the
        // check for robots.txt below needs.
        FaultHttpServer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Start(error)) << error;
        // SetUp has already mapped this host to the fixture's server. The case relies on this
        // later mapping being the one in force, and it ends with the iteration.
        ScopedHostOverride mapped("www.example.test", fresh.Port());
        if (c.robots) {
            ASSERT_TRUE(fresh.SetReply("/robots.txt", ReplyScript().Send(*c.robots)));
        }
        // This is scripted in every case, but only the redirected one leads the crawl to it.
        ASSERT_TRUE(
            fresh.SetReply("/r.txt", ReplyScript().Send(Page("User-agent: *\nDisallow: /a"))));
        ASSERT_TRUE(fresh.SetReply("/", ReplyScript().Send(Page(Links({"a.html"})))));
        ASSERT_TRUE(fresh.SetReply("/a.html", ReplyScript().Send(Page("<p>a</p>"))));
        CrawlHarness run;
        PageRuleSettings rules;
        rules.obeyRobotsTxt = c.obey;
        EXPECT_TRUE(CrawlHttpSite({std::u16string(HOST), {}, rules}, run.Environment()));

        bool asked = false;
        for (const std::string& request : fresh.Requests()) {
            // The space after the path makes this match the whole path, not merely the start of a
            // longer one.
            asked = asked || request.starts_with("GET /robots.txt ");
        }
        EXPECT_EQ(asked, c.asked);
        const std::uint32_t page = run.PageAt(At(u"/a.html"));
        // Only the server error takes this branch. The redirected case is blocked too, but by a
        // rule that was read, so its failure is empty and its page must exist below.
        if (c.state == PageState::BLOCKED && !c.failure.empty()) {
            // "/" is disallowed too: its links are never read, so nothing is found.
            EXPECT_EQ(page, 0u);
            EXPECT_THAT(run.Entries(), Contains(std::u16string(ROBOTS_FAILED) + c.failure));
            EXPECT_THAT(run.Entries(),
                        Contains(u"Failed Getting HTTP Page www.example.test: "
                                 u"Blocked by robots.txt: robots.txt cannot be read"));
            continue;
        }
        ASSERT_NE(page, 0u);
        EXPECT_EQ(run.tree.page(page).state(), c.state);
        // In the remaining cases robots.txt must not be logged as failed: a 404, a 410, a body cut
        // short and a redirect all count as answers.
        for (const std::u16string& entry : run.Entries()) {
            EXPECT_FALSE(entry.starts_with(ROBOTS_FAILED)) << WideToUtf8(entry);
        }
    }
}

TEST_F(HttpPageRulesTest, APageTheServerNamesIsBlockedWhenDisallowed) {
    Serve("/robots.txt", Page("User-agent: *\nDisallow: /*.php$\n"));
    Serve("/", Page(Links({"shop/"})));
    // The address asked for, /shop/, does not end in .php and is allowed. The reply's
    // Content-Location names the page /shop/index.php, which the rule does match.
    Serve("/shop/", Page("<p>shop</p>", "Content-Location: /shop/index.php\r\n"));

    EXPECT_TRUE(Crawl(HOST));

    EXPECT_THAT(Paths(), Not(Contains("/shop/index.php")));
    // The page is filed under the name the server gave and blocked under that name, although its
    // content came with the answer for /shop/.
    EXPECT_EQ(Info(u"/shop/index.php").state(), PageState::BLOCKED);
    EXPECT_EQ(InMap(u"/shop/index.php"), 0);
    EXPECT_EQ(Note(u"/shop/index.php", PageNotes::Kind::BLOCKING_RULE), u"Disallow: /*.php$");
}

TEST_F(HttpPageRulesTest, ADisallowedStartPageIsFiledBlockedAndNotAsked) {
    Serve("/robots.txt", Page("User-agent: *\nDisallow: /private/\n"));
    Serve("/", Page(Links({"a.html"})));
    Serve("/a.html", Page("<p>a</p>"));

    // a.html is linked only from "/", so reaching it shows that the crawl goes on to the site's
    // root when the start page it was given is disallowed.
    EXPECT_TRUE(Crawl(u"www.example.test/private/start.html"));

    EXPECT_THAT(Paths(), Not(Contains("/private/start.html")));
    EXPECT_EQ(Info(u"/private/start.html").state(), PageState::BLOCKED);
    EXPECT_EQ(Info(u"/a.html").state(), PageState::REACHED);
}

TEST_F(HttpPageRulesTest,
       RobotsDirectivesOfMarkupAndHeadersKeepPagesOutOfTheMapOrTheirLinksUnfollowed) {
    // No robots.txt is scripted, so it answers 404 and blocks nothing; whatever is left out here
    // comes from the directives alone.
    Serve("/", Page(Links({"meta-noindex.html", "tag-noindex.html", "tag-other.html",
                           "tag-none.html", "meta-nofollow.html", "tag-snippet.html"})));
    // noindex keeps this page out of the map but says nothing of its links. from-noindex.html is
    // linked from nowhere else, so finding it proves that they were followed.
    Serve("/meta-noindex.html",
          Page(Links({"from-noindex.html"}, R"(<meta name="robots" content="noindex">)")));
    Serve("/tag-noindex.html", Page(Links({}), "X-Robots-Tag: noindex\r\n"));
    // A directive for another crawler changes nothing; one for this program does.
    Serve("/tag-other.html",
          Page(Links({}),
               "X-Robots-Tag: otherbot: noindex\r\nX-Robots-Tag: brindlewick: nofollow\r\n"));
    // The single word none stands for noindex and nofollow together, so both flags are expected
    // from this one header.
    Serve("/tag-none.html", Page(Links({"unfollowed-a.html"}), "X-Robots-Tag: none\r\n"));
    Serve("/meta-nofollow.html", Page(Links({"unfollowed-b.html", "a.html"},
                                            R"(<meta name="Brindlewick" content="nofollow">)")));
    // A directive with a value is no crawler's name.
    Serve("/tag-snippet.html", Page(Links({}), "X-Robots-Tag: max-snippet: 20, noindex\r\n"));
    Serve("/from-noindex.html", Page("<p>followed</p>"));

    EXPECT_TRUE(Crawl(HOST));

    struct Expected {
        std::u16string_view path;
        std::uint8_t flags;
        MapExclusion exclusion;
    };
    using namespace page_flag;
    // A page with NOFOLLOW alone stays in the map; only NOINDEX sets an exclusion.
    const Expected pages[] = {
        {u"/meta-noindex.html", NOINDEX, MapExclusion::NOINDEX},
        {u"/tag-noindex.html", NOINDEX, MapExclusion::NOINDEX},
        {u"/tag-other.html", NOFOLLOW, MapExclusion::NONE},
        {u"/tag-none.html", NOINDEX | NOFOLLOW, MapExclusion::NOINDEX},
        {u"/meta-nofollow.html", NOFOLLOW, MapExclusion::NONE},
        {u"/tag-snippet.html", NOINDEX, MapExclusion::NOINDEX},
        {u"/from-noindex.html", 0, MapExclusion::NONE},
    };
    for (const Expected& page : pages) {
        SCOPED_TRACE(WideToUtf8(page.path));
        ASSERT_NE(harness.PageAt(At(page.path)), 0u);
        EXPECT_EQ(Info(page.path).state(), PageState::REACHED);
        EXPECT_EQ(Info(page.path).statusCode, 200);
        // The flags are compared as a whole, so a bit set beyond the expected ones fails the test
        // as surely as a missing one.
        EXPECT_EQ(Info(page.path).flags, page.flags);
        EXPECT_EQ(Info(page.path).exclusion, page.exclusion);
        EXPECT_EQ(InMap(page.path), page.exclusion == MapExclusion::NONE ? 1 : 0);
    }
    // The links of an unfollowed page are counted, never filed nor asked.
    EXPECT_EQ(harness.PageAt(At(u"/unfollowed-a.html")), 0u);
    EXPECT_EQ(harness.PageAt(At(u"/unfollowed-b.html")), 0u);
    EXPECT_EQ(harness.PageAt(At(u"/a.html")), 0u);
    // The counts match the links in the markup: one in tag-none.html, and two in
    // meta-nofollow.html, where a.html counts as well as unfollowed-b.html.
    EXPECT_EQ(Info(u"/tag-none.html").innerNofollowLinks, 1);
    EXPECT_EQ(Info(u"/meta-nofollow.html").innerNofollowLinks, 2);
    EXPECT_THAT(Paths(), Not(Contains("/unfollowed-a.html")));
}

TEST_F(HttpPageRulesTest, ACanonicalAddressFromMarkupOrHeaderLeavesThePageOutAndIsFiled) {
    Serve("/", Page(Links({"self.html", "copy.html", "header-copy.html", "both.html",
                           "pretty-copy.html"})));
    // A canonical address without extension is asked, and filed as the page it is.
    Serve("/pretty-copy.html", Page(Links({}, R"(<link rel="canonical" href="/pretty">)")));
    // No page links to this address; it is known only from the canonical link of pretty-copy.html.
    // The same holds for the two originals served below.
    Serve("/pretty", Page("<p>pretty</p>"));
    // Markup and header both name the page itself, once relative and once in full. Such an address
    // must leave no note and must not take the page out of the map.
    Serve("/self.html", Page(Links({}, R"(<link rel="canonical" href="self.html">)"),
                             "Link: <http://www.example.test/self.html>; rel=\"canonical\"\r\n"));
    // The fragment is no part of a page's address: /original.html#top has to be noted and filed as
    // /original.html.
    Serve("/copy.html", Page(Links({}, R"(<link rel="canonical" href="/original.html#top">)")));
    // One Link header carries two entries. The preload entry must be passed over, and in the
    // second the word canonical has to be found within a rel of several words.
    Serve("/header-copy.html", Page(Links({}),
                                    "Link: </style.css>; rel=preload, </header-original.html>; "
                                    "rel=\"alternate canonical\"\r\n"));
    // The header's canonical address comes before the markup's.
    Serve("/both.html", Page(Links({}, R"(<link rel="canonical" href="/original.html">)"),
                             "Link: <https://other.test/x.html>; rel=canonical\r\n"
                             "Link: </header-original.html>; rel=canonical\r\n"));
    Serve("/original.html", Page("<p>original</p>"));
    Serve("/header-original.html", Page("<p>original</p>"));

    EXPECT_TRUE(Crawl(HOST));

    struct Expected {
        std::u16string_view path;
        std::u16string_view canonical;
    };
    // For both.html the first Link header points to another site and is passed over, the second
    // gives /header-original.html, and the markup's /original.html is not used.
    const Expected pages[] = {
        {u"/self.html", u""},
        {u"/copy.html", u"http://www.example.test/original.html"},
        {u"/header-copy.html", u"http://www.example.test/header-original.html"},
        {u"/both.html", u"http://www.example.test/header-original.html"},
        {u"/original.html", u""},
        {u"/header-original.html", u""},
        {u"/pretty-copy.html", u"http://www.example.test/pretty"},
        {u"/pretty", u""},
    };
    for (const Expected& page : pages) {
        SCOPED_TRACE(WideToUtf8(page.path));
        ASSERT_NE(harness.PageAt(At(page.path)), 0u);
        EXPECT_EQ(Info(page.path).state(), PageState::REACHED);
        EXPECT_EQ(Note(page.path, PageNotes::Kind::CANONICAL_ADDRESS), page.canonical);
        EXPECT_EQ(Info(page.path).exclusion,
                  page.canonical.empty() ? MapExclusion::NONE : MapExclusion::CANONICAL);
        EXPECT_EQ(InMap(page.path), page.canonical.empty() ? 1 : 0);
    }
}

TEST_F(HttpPageRulesTest, AddressesWithoutExtensionThatAnswerWithHtmlArePagesNamedAsTheyAre) {
    // blog/my-post is linked twice here, and /about is reached from this page, from itself, from
    // /blog/my-post and through the redirect of /old. That gives a repeated request every chance
    // to show in the check at the end.
    Serve("/", Page(Links({"about", "blog/my-post", "blog/my-post", "feed", "old", "missing",
                           "plain", "xhtml"})));
    Serve("/about", Page(Links({"about"}), "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"));
    Serve("/blog/my-post", Page(Links({"../about"})));
    Serve("/feed",
          "HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\n"
          "Content-Length: 6\r\n\r\n<rss/>");
    Serve("/old", "HTTP/1.1 301 Moved\r\nLocation: /about\r\nContent-Length: 0\r\n\r\n");
    // Without a Content-Type there is nothing to say that the answer is HTML, so this address must
    // not become a page.
    Serve("/plain", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
    // The type is written in mixed case and followed by a charset, so it is recognised only if
    // case and parameters are ignored.
    Serve("/xhtml",
          "HTTP/1.1 200 OK\r\nContent-Type: Application/XHTML+XML; charset=utf-8\r\n"
          "Content-Length: 14\r\n\r\n<html></html>\n");

    EXPECT_TRUE(Crawl(HOST));

    for (const char16_t* path : {u"/about", u"/blog/my-post", u"/xhtml"}) {
        SCOPED_TRACE(WideToUtf8(path));
        ASSERT_NE(harness.PageAt(At(path)), 0u);
        EXPECT_EQ(Info(path).state(), PageState::REACHED);
        EXPECT_EQ(InMap(path), 1);
    }
    // The year comes from the Last-Modified header of the one answer to /about, so the headers are
    // kept along with the body when the address turns out to be a page.
    EXPECT_EQ(Info(u"/about").year, 1994);
    // These four were asked for and then not filed: a feed, a redirect, a 404 and an answer
    // without a type.
    for (const char16_t* path : {u"/feed", u"/old", u"/missing", u"/plain"}) {
        EXPECT_EQ(harness.PageAt(At(path)), 0u) << WideToUtf8(path);
    }
    // Each address is asked once, its answer read as the page.
    std::vector<std::string> paths = Paths();
    // Sorting puts equal paths side by side, so adjacent_find reaches the end only if no path was
    // asked for twice.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
    EXPECT_THAT(harness.Entries(), Contains(u"OK Getting HTTP Page /about"));
    EXPECT_THAT(harness.Entries(), Contains(u"OK Getting HTTP Page /blog/my-post"));
}

TEST_F(HttpPageRulesTest, AnIndexPageThatItsDirectoryServesIsNamedByTheDirectory) {
    // The same markup is served at "/" and at /index.html, so the root's index page takes part in
    // the comparison just as that of docs/ does.
    const std::string home = Links({"index.html", "docs/", "docs/index.html", "old/",
                                    "old/index.html", "dynamic/", "dynamic/index.php"});
    Serve("/", Page(home));
    Serve("/index.html", Page(home));
    Serve("/docs/", Page("<p>docs</p>"));
    Serve("/docs/index.html", Page("<p>docs</p>"));
    // A directory that serves another page than its index file, or no page at all.
    Serve("/dynamic/", Page("<p>dynamic, token 1</p>"));
    // The two answers differ in one digit, which is enough: the index file may take the
    // directory's address only where both serve the same page. For old/ the directory itself is
    // not scripted and answers 404.
    Serve("/dynamic/index.php", Page("<p>dynamic, token 2</p>"));
    Serve("/old/index.html", Page("<p>old</p>"));

    for (const bool byName : {false, true}) {
        SCOPED_TRACE(byName ? "by name" : "by directory");
        // Both rounds crawl the same server, so each needs its own tree for the flags of the first
        // not to show in the second.
        CrawlHarness run;
        PageRuleSettings rules;
        rules.httpIndexFileByName = byName;
        EXPECT_TRUE(CrawlHttpSite({std::u16string(HOST), {}, rules}, run.Environment()));
        const auto flags = [&run](std::u16string_view path) {
            return run.tree.page(run.PageAt(At(path))).flags;
        };
        // With httpIndexFileByName set, no index page is marked. Without it, the mark is expected
        // just where the directory's answer equals the file's.
        const std::uint8_t directory = byName ? 0 : page_flag::DIRECTORY_ADDRESS;
        EXPECT_EQ(flags(u"/index.html"), directory);
        EXPECT_EQ(flags(u"/docs/index.html"), directory);
        EXPECT_EQ(flags(u"/dynamic/index.php"), 0);
        EXPECT_EQ(flags(u"/old/index.html"), 0);
    }
}

TEST_F(HttpPageRulesTest, FailedPagesKeepTheirStatusAndAreNeverWrittenEvenWhenChecked) {
    // missing.html is linked but never served, so its 404 comes from the server's default answer,
    // beside the scripted 410 and 500.
    Serve(
        "/",
        Page(Links({"docs/gone.html", "docs/broken.html", "docs/fine.html", "docs/missing.html"})));
    Serve("/docs/gone.html", Status("410 Gone"));
    Serve("/docs/broken.html", Status("500 Internal Server Error"));
    Serve("/docs/fine.html", Page("<p>fine</p>"));

    EXPECT_TRUE(Crawl(HOST));
    // The user checks the whole site, failed pages and all.
    ASSERT_TRUE(harness.tree.ApplyToBranch(harness.tree.root(), EditKind::CHECK, 1));
    test::ScratchFolder folder;
    SiteMapContext context(harness.tree, harness.log);
    // This callback answers for the user choosing a folder; returning true means that one was
    // chosen. It holds the scratch folder by reference, so the folder has to outlive the context.
    context.chooseFolder = [&folder](std::u16string& chosen, std::u16string_view) {
        chosen.assign(folder.Path().begin(), folder.Path().end());
        return true;
    };
    ASSERT_TRUE(GenerateSiteMap(context));
    const std::string map = test::ReadFileBytes(folder.File("sitemap.xml"));
    EXPECT_NE(map.find("<loc>http://www.example.test/docs/fine.html</loc>"), std::string::npos);
    // The bare file names are searched for in the whole text, so a failed page is caught wherever
    // it might appear in the map. The search for fine.html above guards against passing on an
    // empty file.
    for (const char* failed : {"gone.html", "broken.html", "missing.html"}) {
        EXPECT_EQ(map.find(failed), std::string::npos) << failed;
    }

    EXPECT_EQ(Info(u"/docs/fine.html").statusCode, 200);
    EXPECT_EQ(Info(u"/docs/fine.html").content, ContentKind::HTML);
    // The statuses are read after the check mark was set and the map written, so neither step may
    // clear them or turn a failed page into a reached one.
    EXPECT_EQ(Info(u"/docs/gone.html").statusCode, 410);
    EXPECT_EQ(Info(u"/docs/broken.html").statusCode, 500);
    EXPECT_EQ(Info(u"/docs/missing.html").statusCode, 404);
    EXPECT_EQ(Info(u"/docs/gone.html").state(), PageState::UNREACHED);
}

}  // namespace
}  // namespace bw
