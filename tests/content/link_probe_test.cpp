#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/link_extraction.h"
#include "link_test_site.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

using test::FaultHttpServer;
using test::LinkTestSite;
using test::ReplyScript;

// A site www.example.test served by the fault server, read through the open Internet
// session, as during an HTTP crawl.
class LinkProbeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
        ASSERT_TRUE(site.session.Open());
    }

    void Reply(std::string_view path, std::string_view headers) {
        ASSERT_TRUE(server.SetReply(
            path, ReplyScript().Send("HTTP/1.1 200 OK\r\n" + std::string(headers) + "\r\n")));
    }

    void Extract(std::u16string_view html, LinkMode mode = LinkMode::COUNT_LINKS) {
        ExtractLinks(site.Targets(), site.page, site.pageAddress, html, mode);
    }

    // The state of the page at address, or NONE when it is not in the tree.
    PageState StateOf(std::u16string_view address) {
        for (std::uint32_t i = 1; i <= site.tree.count(); ++i) {
            std::u16string url;
            if (site.tree.BuildUrl(i, url) && url == address) return site.tree.page(i).state();
        }
        return PageState::NONE;
    }

    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests()) {
            lines.push_back(request.substr(0, request.find("\r\n")));
        }
        return lines;
    }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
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
        const std::int32_t before = site.Info().innerLinks;
        Extract(u"<a href=\"" + c.href + u"\">x</a>");
        EXPECT_EQ(StateOf(c.filed), PageState::REACHED) << c.what;
        EXPECT_EQ(site.Info().innerLinks, before + 1) << c.what;
        ASSERT_FALSE(server.Requests().empty()) << c.what;
        EXPECT_EQ(RequestLines().back(), "GET " + c.requestPath + " HTTP/1.1") << c.what;
    }
}

TEST_F(LinkProbeTest, TheSecondLinkToAResolvedPageIsARepeat) {
    Reply("/docs/", "Content-Location: /docs/index.html\r\n");
    Extract(u"<a href=\"/docs/\">1</a><a rel=\"nofollow\" href=\"/docs/\">2</a>");
    EXPECT_EQ(site.Info().innerLinks, 1);
    EXPECT_EQ(site.scan.repeatedInnerNofollowCount, 1u);
    EXPECT_EQ(RequestLines().size(), 2u);  // each directory link is asked each time
}

TEST_F(LinkProbeTest, LocationFollowsTheRedirectThatAnswered) {
    ASSERT_TRUE(server.SetReply(
        "/docs", ReplyScript().Send("HTTP/1.1 301 Moved\r\nLocation: /docs/\r\n\r\n")));
    Reply("/docs/", "Content-Location: index.html\r\n");
    Extract(u"<a href=\"/docs\">D</a>");
    EXPECT_EQ(StateOf(u"http://www.example.test/docs/index.html"), PageState::REACHED);
    EXPECT_EQ(RequestLines(),
              (std::vector<std::string>{"GET /docs HTTP/1.1", "GET /docs/ HTTP/1.1"}));
}

TEST_F(LinkProbeTest, FailedProbesFileAndCountNothing) {
    struct Case {
        const char* what;
        std::string reply;
    };
    const Case cases[] = {
        {"no Content-Location", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"},
        {"location on another host",
         "HTTP/1.1 200 OK\r\nContent-Location: http://elsewhere.test/index.html\r\n\r\n"},
        {"location of a directory", "HTTP/1.1 200 OK\r\nContent-Location: /docs/sub/\r\n\r\n"},
        {"location of a picture", "HTTP/1.1 200 OK\r\nContent-Location: /docs/logo.png\r\n\r\n"},
        {"redirect loop", "HTTP/1.1 302 Found\r\nLocation: /docs/\r\n\r\n"},
        {"connection reset", ""},
    };
    for (const Case& c : cases) {
        ReplyScript script;
        if (c.reply.empty()) {
            script.Reset();
        } else {
            script.Send(c.reply);
        }
        ASSERT_TRUE(server.SetReply("/docs/", script));
        Extract(u"<a href=\"/docs/\">D</a>");
        EXPECT_EQ(site.tree.pageCount(), 1u) << c.what;
        EXPECT_EQ(site.Info().innerLinks, 0) << c.what;
        EXPECT_EQ(site.scan.repeatedInnerCount, 0u) << c.what;
    }
}

TEST_F(LinkProbeTest, FileLinksModeAndAClosedSessionMakeNoRequest) {
    Reply("/docs/", "Content-Location: /docs/index.html\r\n");
    Extract(u"<a href=\"/docs/\">D</a><a href=\"/readme\">R</a>", LinkMode::FILE_LINKS);
    site.session.Close();
    Extract(u"<a href=\"/docs/\">D</a>");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(site.tree.pageCount(), 1u);
}

// nginx names no Content-Location, so its directory pages are not resolved; the probe
// follows its trailing-slash redirect and ends without filing.
TEST(LinkProbeNginxTest, DirectoryWithoutContentLocationAddsNoPage) {
    test::TempDir root;
    ASSERT_TRUE(root.WriteFile("docs/index.html", "<html>docs</html>"));
    test::NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(root.Path(), error)) << error;
    const ScopedHostOverride host("www.example.test", nginx.Port());
    LinkTestSite site;
    ASSERT_TRUE(site.session.Open());
    ExtractLinks(site.Targets(), site.page, site.pageAddress, u"<a href=\"/docs\">D</a>",
                 LinkMode::COUNT_LINKS);
    EXPECT_EQ(site.tree.pageCount(), 1u);
    EXPECT_EQ(site.session.LastError(), InternetError::NONE);
}

}  // namespace
}  // namespace bw
