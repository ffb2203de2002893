/*
 * Runs link extraction against scripted HTTP servers to see how links that may name a directory
 * are turned into pages. The path is the same throughout: extraction passes such a link to the
 * probe, the probe sends a GET through the shared fetch pool, and the Content-Location of the
 * answer names the page to file. Answers are remembered by the probe, so many checks count
 * requests as well as pages. Links can also be asked about ahead of extraction, which must use the
 * same memory and file nothing by itself.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/directory_links_ahead.h"
#include "content/link_extraction.h"
#include "content/link_test_site.h"
#include "httpcrawl/pool_directory_probe.h"
#include "httpcrawl/site_requests.h"
#include "platform/internet/fetch_pool.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

using test::FaultHttpServer;
using test::LinkTestSite;
using test::ReplyScript;

// A site www.example.test served by the fault server, its directory links asked through the
// crawl's probe, as during an HTTP crawl.
class LinkProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        // The override needs the server's port, which is known only once it has started; that is
        // why the member is optional and filled in here.
        host.emplace("www.example.test", server.Port());
        ASSERT_TRUE(pool.Open(error)) << error;
        // Without this the site has no probe, and extraction would ask nothing about directory
        // links.
        site.probe = &probe;
    }

    // Scripts a 200 answer without a body. Each header passed in must end with its own CR LF, as
    // the helper adds only the blank line that closes the headers; an empty string gives a reply
    // with no headers.
    void Reply(std::string_view path, std::string_view headers) {
        ASSERT_TRUE(server.SetReply(
            path, ReplyScript().Send("HTTP/1.1 200 OK\r\n" + std::string(headers) + "\r\n")));
    }

    void Extract(std::u16string_view html, LinkMode mode = LinkMode::COUNT_LINKS) {
        ExtractLinks(site.Targets(), site.page, site.pageAddress, html, mode);
    }

    // The state of the page at address, or NONE when it is not in the tree.
    PageState StateOf(std::u16string_view address) {
        // Page numbers start at 1 and run up to and including the count. Pages whose address
        // cannot be built are passed over.
        for (std::uint32_t i = 1; i <= site.tree.count(); ++i) {
            std::u16string url;
            if (site.tree.BuildUrl(i, url) && url == address) return site.tree.page(i).state();
        }
        return PageState::NONE;
    }

    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests()) {
            // The first CR LF ends the request line, so the headers do not take part in
            // comparisons.
            lines.push_back(request.substr(0, request.find("\r\n")));
        }
        return lines;
    }

    // The order of declaration matters: requests refers to the pool, and the probe to requests and
    // address, so each is built after what it uses and destroyed before it.
    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    FetchPool pool{{}};
    SiteRequests requests{pool};
    SiteAddress address{SiteScheme::HTTP, u"www.example.test"};
    PoolDirectoryProbe probe{requests, address};
    LinkTestSite site;
};

TEST_F(LinkProbeTest, ContentLocationFilesThePageAsReached) {
    struct Case {
        const char* what;
        std::string requestPath;
        std::u16string href;
        std::string location;
        std::u16string filed;
    };
    // A location may be a full address, an absolute path or a bare name, which is resolved against
    // the address asked: index.html from /manual/ gives /manual/index.html. Requests carry the
    // escaped form and the tree the readable one, so "/my docs/" is asked as /my%20docs/ and filed
    // with its space.
    const Case cases[] = {
        {"absolute location", "/docs/", u"/docs/", "http://www.example.test/docs/index.html",
         u"http://www.example.test/docs/index.html"},
        {"absolute path", "/guide/", u"../guide/", "/guide/start.html",
         u"http://www.example.test/guide/start.html"},
        {"bare file name", "/manual/", u"/manual/", "index.html",
         u"http://www.example.test/manual/index.html"},
        {"extension-less link", "/readme", u"/readme", "/readme.html",
         u"http://www.example.test/readme.html"},
        {"escaped name", "/caf%C3%A9/", u"/caf%C3%A9/", "/caf%C3%A9/menu%20du%20jour.html",
         u"http://www.example.test/caf\u00e9/menu du jour.html"},
        {"space in the link", "/my%20docs/", u"/my docs/", "index.html",
         u"http://www.example.test/my docs/index.html"},
    };
    for (const Case& c : cases) {
        Reply(c.requestPath, "Content-Location: " + c.location + "\r\n");
        // The site is shared by all rows and its count keeps growing, so each row is measured
        // against the value just before it.
        const std::int32_t before = site.Info().innerLinks;
        Extract(u"<a href=\"" + c.href + u"\">x</a>");
        EXPECT_EQ(StateOf(c.filed), PageState::REACHED) << c.what;
        EXPECT_EQ(site.Info().innerLinks, before + 1) << c.what;
        ASSERT_FALSE(server.Requests().empty()) << c.what;
        // The latest request must be this row's, which also proves that the answer did not come
        // from an earlier one. The check above keeps back() away from an empty list.
        EXPECT_EQ(RequestLines().back(), "GET " + c.requestPath + " HTTP/1.1") << c.what;
    }
}

TEST_F(LinkProbeTest, TheSecondLinkToAResolvedPageIsARepeatAnsweredFromMemory) {
    Reply("/docs/", "Content-Location: /docs/index.html\r\n");
    // The first link files /docs/index.html and counts as an inner link. The second leads to the
    // same page, so it is a repeat, and its nofollow puts it in the separate nofollow count.
    Extract(u"<a href=\"/docs/\">1</a><a rel=\"nofollow\" href=\"/docs/\">2</a>");
    EXPECT_EQ(site.Info().innerLinks, 1);
    EXPECT_EQ(site.scan.repeatedInnerNofollowCount, 1u);
    // The host differs only in the case of its letters, which must neither make it a new address
    // nor cause a second request.
    Extract(u"<a href=\"http://WWW.example.test/docs/\">3</a>");
    EXPECT_EQ(site.scan.repeatedInnerCount, 1u);
    EXPECT_EQ(RequestLines().size(), 1u);
}

TEST_F(LinkProbeTest, LocationFollowsTheRedirectThatAnsweredAndEachHopIsRemembered) {
    ASSERT_TRUE(server.SetReply(
        "/docs", ReplyScript().Send("HTTP/1.1 301 Moved\r\nLocation: /docs/\r\n\r\n")));
    // The bare name must be resolved against /docs/, the address that finally answered. Resolved
    // against /docs, it would give /index.html.
    Reply("/docs/", "Content-Location: index.html\r\n");
    Extract(u"<a href=\"/docs\">D</a>");
    EXPECT_EQ(StateOf(u"http://www.example.test/docs/index.html"), PageState::REACHED);
    // Both the address that redirected and the one that answered are now known, so these two links
    // are repeats and the request list stays at two.
    Extract(u"<a href=\"/docs/\">D</a><a href=\"/docs\">D</a>");
    EXPECT_EQ(site.scan.repeatedInnerCount, 2u);
    EXPECT_EQ(RequestLines(),
              (std::vector<std::string>{"GET /docs HTTP/1.1", "GET /docs/ HTTP/1.1"}));
}

TEST_F(LinkProbeTest, FailedProbesFileAndCountNothing) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // Each row breaks one condition: a location must be given, lie on this site and name a page,
    // and the redirects must end on this site. The empty reply stands for a connection that is
    // reset.
    const Case cases[] = {
        {"no Content-Location", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"},
        {"location on another host",
         "HTTP/1.1 200 OK\r\nContent-Location: http://elsewhere.test/index.html\r\n\r\n"},
        {"location of a directory", "HTTP/1.1 200 OK\r\nContent-Location: /docs/sub/\r\n\r\n"},
        {"location of a picture", "HTTP/1.1 200 OK\r\nContent-Location: /docs/logo.png\r\n\r\n"},
        {"redirect loop", "HTTP/1.1 302 Found\r\nLocation: /loop/\r\n\r\n"},
        {"redirect to another site",
         "HTTP/1.1 302 Found\r\nLocation: http://elsewhere.test/docs/\r\n\r\n"},
        {"connection reset", ""},
    };
    // Each case has a folder of its own: an answer is kept for the whole crawl.
    int folder = 0;
    for (const Case& c : cases) {
        // The loop row is served at the very address it redirects to, so it points at itself. The
        // other rows get /docs1/, /docs2/ and so on.
        const std::string path = c.reply.find("/loop/") != std::string::npos
                                     ? std::string("/loop/")
                                     : "/docs" + std::to_string(++folder) + "/";
        ReplyScript script;
        if (c.reply.empty()) {
            script.Reset();
        } else {
            script.Send(c.reply);
        }
        ASSERT_TRUE(server.SetReply(path, script));
        // Copying byte by byte into wide characters is enough here because these paths are plain
        // ASCII.
        Extract(u"<a href=\"" + std::u16string(path.begin(), path.end()) + u"\">D</a>");
        // The one page is that which holds the link. A failed probe must not add another, and must
        // not count the link as new or as a repeat.
        EXPECT_EQ(site.tree.pageCount(), 1u) << c.what;
        EXPECT_EQ(site.Info().innerLinks, 0) << c.what;
        EXPECT_EQ(site.scan.repeatedInnerCount, 0u) << c.what;
    }
}

TEST_F(LinkProbeTest, DirectoryLinksAreAskedAheadOnceAndNothingIsFiledUntilThePageIsRead) {
    Reply("/docs/", "Content-Location: index.html\r\n");
    Reply("/readme", "Content-Location: /readme.html\r\n");
    Reply("/base/img/", "");
    const std::u16string page =
        u"<a href=\"/docs/\">1</a><a href=\"/readme\">2</a><a href=\"a.html\">3</a>"
        u"<a href=\"http://other.test/x/\">4</a><a href=\"/docs/\">5</a>"
        u"<base href=\"/base/\"><a href=\"img/logo.png\">6</a>";
    // Of the six links, three lead to questions: /docs/, /readme and /base/img/, the folder of the
    // picture once the base element has moved relative links to /base/. The page a.html and the
    // link to the other host are not asked about, and the second /docs/ adds no question.
    EXPECT_EQ(AskAboutDirectoryLinks(site.tree, probe, site.pageAddress, page), 3u);
    // Asking ahead only fills the probe's memory; the tree still holds just the page being read.
    EXPECT_EQ(site.tree.pageCount(), 1u);
    EXPECT_EQ(probe.QuestionsStarted(), 3u);
    // Reading the page files what the answers name, asking nothing more.
    Extract(page);
    EXPECT_EQ(StateOf(u"http://www.example.test/docs/index.html"), PageState::REACHED);
    EXPECT_EQ(StateOf(u"http://www.example.test/readme.html"), PageState::REACHED);
    std::vector<std::string> lines = RequestLines();
    // The questions may reach the server in any order, so the lines are sorted before they are
    // compared.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /base/img/ HTTP/1.1", "GET /docs/ HTTP/1.1",
                                               "GET /readme HTTP/1.1"}));
    // With the answers remembered, the same page gives no new questions.
    EXPECT_EQ(AskAboutDirectoryLinks(site.tree, probe, site.pageAddress, page), 0u);
}

// A start page's directory links are resolved too, as the page loop's are, but nothing is
// counted; without a probe nothing is asked.
TEST_F(LinkProbeTest, FileLinksModeResolvesWithoutCountingAndNoProbeMakesNoRequest) {
    Reply("/docs/", "Content-Location: /docs/index.html\r\n");
    // No reply is scripted for /readme, yet it must still be asked about; the repeated /docs/ must
    // not be.
    Extract(u"<a href=\"/docs/\">D</a><a href=\"/readme\">R</a><a href=\"/docs/\">D</a>",
            LinkMode::FILE_LINKS);
    std::vector<std::string> lines = RequestLines();
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"GET /docs/ HTTP/1.1", "GET /readme HTTP/1.1"}));
    EXPECT_EQ(StateOf(u"http://www.example.test/docs/index.html"), PageState::REACHED);
    EXPECT_EQ(site.Info().innerLinks, 0);
    EXPECT_EQ(site.scan.repeatedInnerCount, 0u);

    // This second site has no probe set. Its directory link must be dropped in both modes, and the
    // server's total must stay at the two requests made above.
    LinkTestSite unprobed;
    for (const LinkMode mode : {LinkMode::FILE_LINKS, LinkMode::COUNT_LINKS}) {
        ExtractLinks(unprobed.Targets(), unprobed.page, unprobed.pageAddress,
                     u"<a href=\"/guide/\">G</a>", mode);
    }
    EXPECT_EQ(unprobed.tree.pageCount(), 1u);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// nginx names no Content-Location, so its directory pages are not resolved; the probe
// follows its trailing-slash redirect and ends without filing.
TEST(LinkProbeNginxTest, DirectoryWithoutContentLocationAddsNoPage) {
    test::TempDir root;
    // The directory must exist on disk for nginx to answer /docs with a redirect to /docs/.
    ASSERT_TRUE(root.WriteFile("docs/index.html", "<html>docs</html>"));
    test::NginxServer nginx;
    std::string error;
    // By default nginx writes its own listening port into that redirect. Switching this off keeps
    // the target on the plain host name, which is the site the probe was set up for.
    ASSERT_TRUE(nginx.Start(root.Path(), error, "port_in_redirect off;")) << error;
    const ScopedHostOverride host("www.example.test", nginx.Port());
    FetchPool pool({});
    ASSERT_TRUE(pool.Open(error)) << error;
    const SiteAddress address{SiteScheme::HTTP, u"www.example.test"};
    SiteRequests requests(pool);
    PoolDirectoryProbe probe(requests, address);
    LinkTestSite site;
    site.probe = &probe;
    ExtractLinks(site.Targets(), site.page, site.pageAddress, u"<a href=\"/docs\">D</a>",
                 LinkMode::COUNT_LINKS);
    // The single page is the one that holds the link, so the redirect and the plain 200 after it
    // added nothing.
    EXPECT_EQ(site.tree.pageCount(), 1u);
}

}  // namespace
}  // namespace bw
