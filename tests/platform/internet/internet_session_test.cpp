#include "platform/internet/internet_session.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"

namespace bw {
namespace {

using test::FaultHttpServer;
using test::ReplyScript;

constexpr std::size_t LOCATION_CAPACITY = 1050;  // 2,100 bytes of UTF-16

// A fault server reached as www.example.test through the host seam.
class InternetSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        site.emplace("www.example.test", server.Port());
        ASSERT_TRUE(session.Open());
    }

    void Reply(std::string_view path, std::string_view bytes) {
        ASSERT_TRUE(server.SetReply(path, ReplyScript().Send(bytes)));
    }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> site;
    InternetSession session;
    UrlRequest request;
};

TEST_F(InternetSessionTest, ReadsContentLocationAndNoBody) {
    // The reply never ends: the request must stop after the headers.
    ASSERT_TRUE(server.SetReply(
        "/dir/", ReplyScript()
                     .Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n"
                           "Content-Location: http://www.example.test/dir/index.html\r\n\r\n")
                     .Send(std::string(1000, 'x'))
                     .Hold()));
    ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/dir/", request))
        << std::string(session.LastErrorText().begin(), session.LastErrorText().end());
    EXPECT_EQ(request.StatusCode(), 200);
    std::u16string location;
    ASSERT_TRUE(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location));
    EXPECT_EQ(location, u"http://www.example.test/dir/index.html");

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("GET /dir/ HTTP/1.1\r\nHost: www.example.test\r\n"))
        << requests[0];
}

// A machine with a proxy configured must still reach the mapped test servers.
TEST_F(InternetSessionTest, BypassesTheProxyForMappedHosts) {
    ASSERT_EQ(setenv("http_proxy", "http://127.0.0.1:9", 1), 0);
    Reply("/d/", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
    EXPECT_TRUE(session.OpenUrl(u"http://www.example.test/d/", request));
    unsetenv("http_proxy");
}

TEST_F(InternetSessionTest, QueriesHeadersAsTheServerWroteThem) {
    struct Case {
        const char* header;
        std::u16string_view value;  // empty: not found
    };
    const Case cases[] = {
        {"content-location:   index.html  \r\n", u"index.html"},
        {"CONTENT-LOCATION: /a/b.html\r\n", u"/a/b.html"},
        {"Content-Location: /caf\xC3\xA9.html\r\n", u"/caf\u00E9.html"},
        {"X-Content-Location: /no.html\r\n", u""},
        {"Content-Type: text/html\r\n", u""},
    };
    for (const Case& c : cases) {
        Reply("/d/", std::string("HTTP/1.1 200 OK\r\n") + c.header + "Content-Length: 0\r\n\r\n");
        ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/d/", request)) << c.header;
        std::u16string location = u"old";
        EXPECT_EQ(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location),
                  !c.value.empty())
            << c.header;
        EXPECT_EQ(location, c.value) << c.header;
        if (c.value.empty()) {
            EXPECT_EQ(request.LastError(), InternetError::HEADER_NOT_FOUND) << c.header;
        }
    }
}

TEST_F(InternetSessionTest, RefusesAHeaderLongerThanTheCapacity) {
    Reply("/d/", "HTTP/1.1 200 OK\r\nContent-Location: /" + std::string(1049, 'a') + "\r\n\r\n");
    ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/d/", request));
    std::u16string location;
    EXPECT_FALSE(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location));
    EXPECT_EQ(request.LastError(), InternetError::INSUFFICIENT_BUFFER);
    EXPECT_TRUE(request.QueryHeader("Content-Location", LOCATION_CAPACITY + 1, location));

    request.Close();
    EXPECT_FALSE(request.QueryHeader("Content-Location", LOCATION_CAPACITY + 1, location));
    EXPECT_EQ(request.LastError(), InternetError::INVALID_HANDLE);
}

TEST_F(InternetSessionTest, FollowsRedirectsAcrossHosts) {
    const ScopedHostOverride other("other.example.test", server.Port());
    Reply("/old", "HTTP/1.1 301 Moved\r\nLocation: /new/\r\nContent-Length: 3\r\n\r\nabc");
    Reply("/new/", "HTTP/1.1 302 Found\r\nLocation: http://other.example.test/final/\r\n\r\n");
    Reply("/final/", "HTTP/1.1 200 OK\r\nContent-Location: /final/index.html\r\n\r\n");
    ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/old", request));
    std::u16string location;
    ASSERT_TRUE(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location));
    EXPECT_EQ(location, u"/final/index.html");

    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[1].starts_with("GET /new/ HTTP/1.1\r\nHost: www.example.test\r\n"));
    EXPECT_TRUE(requests[2].starts_with("GET /final/ HTTP/1.1\r\nHost: other.example.test\r\n"));
}

TEST_F(InternetSessionTest, StopsARedirectLoopAfterTenRedirects) {
    Reply("/loop/", "HTTP/1.1 302 Found\r\nLocation: http://www.example.test/loop/\r\n\r\n");
    EXPECT_FALSE(session.OpenUrl(u"http://www.example.test/loop/", request));
    EXPECT_EQ(session.LastError(), InternetError::TOO_MANY_REDIRECTS);
    EXPECT_FALSE(request.IsOpen());
    EXPECT_EQ(server.Requests().size(), 11u);
}

TEST_F(InternetSessionTest, FollowsRedirectsOnlyOverHttp) {
    for (const char* target : {"https://www.example.test/x/", "ftp://www.example.test/x/"}) {
        Reply("/x/", std::string("HTTP/1.1 302 Found\r\nLocation: ") + target + "\r\n\r\n");
        EXPECT_FALSE(session.OpenUrl(u"http://www.example.test/x/", request)) << target;
        EXPECT_EQ(session.LastError(), InternetError::REDIRECT_REFUSED) << target;
    }
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(InternetSessionTest, ReportsBrokenRepliesAndBadRequests) {
    ASSERT_TRUE(server.SetReply("/reset/", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Reset()));
    Reply("/junk/", "hello there\r\n\r\n");
    struct Case {
        std::u16string_view url;
        InternetError error;
    };
    const Case cases[] = {
        {u"http://www.example.test/reset/", InternetError::CONNECTION_FAILED},
        {u"http://www.example.test/junk/", InternetError::CONNECTION_FAILED},
        {u"https://www.example.test/", InternetError::UNSUPPORTED_SCHEME},
        {u"www.example.test/dir/", InternetError::UNSUPPORTED_SCHEME},
        {u"http://no-such-host.invalid/", InternetError::NAME_NOT_RESOLVED},
        {u"http://", InternetError::INVALID_URL},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(session.OpenUrl(c.url, request));
        EXPECT_EQ(session.LastError(), c.error)
            << std::string(session.LastErrorText().begin(), session.LastErrorText().end());
        EXPECT_FALSE(request.IsOpen());
    }
    session.Close();
    EXPECT_FALSE(session.OpenUrl(u"http://www.example.test/junk/", request));
    EXPECT_EQ(session.LastError(), InternetError::INVALID_HANDLE);
}

// Each limit alone stops a server that never completes its headers; the other
// limit is set far beyond the test's own time-out, so a limit that is not
// applied shows as a hang.
TEST_F(InternetSessionTest, GivesUpOnAServerThatStalls) {
    ASSERT_TRUE(server.SetReply("/silent/", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
    ASSERT_TRUE(server.SetReply("/drip/", ReplyScript()
                                              .Send("HTTP/1.1 200 OK\r\n")
                                              .Drip("X-Slow: " + std::string(1000, 'x'), 50, 10)));
    struct Case {
        const char* label;
        std::u16string_view url;
        long stallSeconds;
        long totalMilliseconds;
    };
    const Case cases[] = {
        {"no byte for a second", u"http://www.example.test/silent/", 1, 600'000},
        {"whole request over a second", u"http://www.example.test/silent/", 600, 1000},
        {"headers dripping past the total", u"http://www.example.test/drip/", 600, 1000},
    };
    for (const Case& c : cases) {
        InternetSession impatient(InternetLimits{15'000, c.stallSeconds, c.totalMilliseconds});
        ASSERT_TRUE(impatient.Open());
        EXPECT_FALSE(impatient.OpenUrl(c.url, request)) << c.label;
        EXPECT_EQ(impatient.LastError(), InternetError::TIMEOUT) << c.label;
    }
}

// With a keep-going hook the request waits in slices and asks it after each: a hook that keeps
// going changes nothing (redirect and headers included), one that stops ends a stalled request
// as stopped.
TEST_F(InternetSessionTest, AsksItsKeepGoingHookWhileWaitingAndStopsWhenItSaysSo) {
    Reply("/moved/", "HTTP/1.1 301 Moved\r\nLocation: /dir/\r\n\r\n");
    Reply("/dir/", "HTTP/1.1 200 OK\r\nContent-Location: index.html\r\n\r\n");
    ASSERT_TRUE(server.SetReply("/silent/", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
    int asked = 0;
    session.SetKeepGoing([&asked] {
        ++asked;
        return true;
    });
    ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/moved/", request));
    std::u16string location;
    ASSERT_TRUE(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location));
    EXPECT_EQ(location, u"index.html");

    asked = 0;
    session.SetKeepGoing([&asked] { return ++asked < 3; });
    EXPECT_FALSE(session.OpenUrl(u"http://www.example.test/silent/", request));
    EXPECT_EQ(session.LastError(), InternetError::STOPPED);
    EXPECT_EQ(asked, 3);
}

TEST(InternetSessionNginxTest, FollowsTheDirectoryRedirectOfARealServer) {
    test::TempDir root;
    ASSERT_TRUE(root.WriteFile("docs/index.html", "<html>docs</html>"));
    test::NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(root.Path(), error)) << error;
    const ScopedHostOverride site("www.example.test", nginx.Port());

    InternetSession session;
    ASSERT_TRUE(session.Open());
    UrlRequest request;
    ASSERT_TRUE(session.OpenUrl(u"http://www.example.test/docs", request));
    EXPECT_EQ(request.StatusCode(), 200);
    std::u16string location;
    EXPECT_FALSE(request.QueryHeader("Content-Location", LOCATION_CAPACITY, location));
}

}  // namespace
}  // namespace bw
