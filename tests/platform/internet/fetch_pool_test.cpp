#include "platform/internet/fetch_pool.h"

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <utime.h>

#include "platform/internet/http_date.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/refusing_port.h"
#include "servers/scoped_environment.h"
#include "servers/temp_dir.h"
#include "servers/test_certificate.h"
#include "servers/unanswered_port.h"

namespace bw {
namespace {

using namespace std::string_literals;
using test::FaultHttpServer;
using test::ReplyScript;
using test::ScopedEnvironment;

void ExpectNoReply(const HttpResponse& response) {
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.body.has_value());
    EXPECT_EQ(response.bodyLength, 0u);
    EXPECT_FALSE(response.contentLocation.has_value());
    EXPECT_FALSE(response.lastModified.has_value());
    EXPECT_FALSE(response.contentType.has_value());
}

// The fault server, reached as www.example.test through the host seam.
class FetchPoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        seam.emplace("www.example.test", server.Port());
    }

    static std::string At(std::string_view path) {
        return "http://www.example.test" + std::string(path);
    }

    // One fetch through a fresh pool of the given settings.
    static HttpResponse FetchOnce(std::string url, FetchSettings settings = {}) {
        FetchPool pool(std::move(settings));
        std::string reason;
        EXPECT_TRUE(pool.Open(reason)) << reason;
        return pool.Fetch(std::move(url));
    }

    std::vector<std::string> RequestLines() const {
        std::vector<std::string> lines;
        for (const std::string& request : server.Requests()) {
            lines.push_back(request.substr(0, request.find("\r\n")));
        }
        return lines;
    }

    FaultHttpServer server;
    std::optional<ScopedHostOverride> seam;
};

TEST_F(FetchPoolTest, AsksForCompressionAndNamesTheProgram) {
    ASSERT_TRUE(server.SetReply("/a.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nx")));
    FetchSettings settings;
    settings.userAgent = "Brindlewick/9.9";
    EXPECT_EQ(FetchOnce(At("/a.html"), settings).outcome, FetchOutcome::SUCCESS);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& request = requests[0];
    EXPECT_TRUE(request.starts_with("GET /a.html HTTP/1.1\r\nHost: www.example.test\r\n"))
        << request;
    EXPECT_NE(request.find("\r\nUser-Agent: Brindlewick/9.9\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nAccept-Encoding: "), std::string::npos) << request;
    EXPECT_NE(request.find("gzip"), std::string::npos) << request;
    EXPECT_EQ(request.find("Connection: close"), std::string::npos) << request;
}

TEST_F(FetchPoolTest, HandlesEachKindOfReply) {
    const std::string gzipped =  // "<p>zipped</p>" compressed with gzip
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xb3\x29\xb0\xab\xca\x2c\x28\x48\x4d\xb1\xd1"
        "\x2f\xb0\x03\x00\x50\xfd\x4b\xce\x0d\x00\x00\x00"s;
    struct Case {
        const char* path;
        std::string reply;
        FetchOutcome outcome;
        std::string text;  // the body on success, else the failure text
        std::optional<std::string> contentLocation;
    };
    const Case cases[] = {
        {"/length",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         FetchOutcome::SUCCESS,
         "hello",
         {}},
        {"/no-length",
         "HTTP/1.1 200 OK\r\nServer: s\r\n\r\n<p>page</p>",
         FetchOutcome::SUCCESS,
         "<p>page</p>",
         {}},
        {"/chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<a "
         "hr\r\n7\r\nef=\"x\">\r\n0\r\n\r\n",
         FetchOutcome::SUCCESS,
         "<a href=\"x\">",
         {}},
        {"/http10", "HTTP/1.0 200 OK\r\n\r\nold server", FetchOutcome::SUCCESS, "old server", {}},
        {"/zero",
         "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nab\0cd\0e"s,
         FetchOutcome::SUCCESS,
         "ab\0cd\0e"s,
         {}},
        {"/gzip",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
             std::to_string(gzipped.size()) + "\r\n\r\n" + gzipped,
         FetchOutcome::SUCCESS,
         "<p>zipped</p>",
         {}},
        {"/inner-name",
         "HTTP/1.1 200 OK\r\nX-Content-Location: /no\r\nContent-Location:  /yes.html\r\n"
         "Content-Length: 5\r\n\r\nwhole",
         FetchOutcome::SUCCESS, "whole", "/yes.html"},
        // Lying lengths: a shorter reply keeps what came, a longer one what was announced.
        {"/short",
         "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly this",
         FetchOutcome::SUCCESS,
         "only this",
         {}},
        {"/long",
         "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfour and more",
         FetchOutcome::SUCCESS,
         "four",
         {}},
        {"/cut-chunk",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nhalf",
         FetchOutcome::SUCCESS,
         "half",
         {}},
        {"/cut-headers",
         "HTTP/1.1 200 OK\r\nContent-Type: text/ht",
         FetchOutcome::BROKEN_REPLY,
         "the connection ended inside its headers",
         {}},
        {"/redirect",
         "HTTP/1.1 302 Found\r\nLocation: /length\r\nContent-Length: 0\r\n\r\n",
         FetchOutcome::FAILURE_STATUS,
         "HTTP/1.1 302 Found\r\nLocation: /length\r\nContent-Length: 0\r\n\r\n",
         {}},
        {"/missing",
         "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
         FetchOutcome::FAILURE_STATUS,
         "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone",
         {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.SetReply(c.path, ReplyScript().Send(c.reply)));
    }
    FetchPool pool({});
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    for (const Case& c : cases) {
        const HttpResponse response = pool.Fetch(At(c.path));
        EXPECT_EQ(response.outcome, c.outcome) << c.path;
        if (c.outcome == FetchOutcome::SUCCESS) {
            EXPECT_EQ(response.status, 200) << c.path;
            EXPECT_EQ(response.body, c.text) << c.path;
            EXPECT_EQ(response.bodyLength, c.text.size()) << c.path;
            EXPECT_EQ(response.contentLocation, c.contentLocation) << c.path;
            EXPECT_FALSE(response.failureText.has_value()) << c.path;
        } else {
            EXPECT_EQ(response.failureText, c.text) << c.path;
            EXPECT_FALSE(response.body.has_value()) << c.path;
        }
    }
    // The redirect was not followed: one request per case and no more.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
    EXPECT_EQ(pool.Fetch(At("/redirect")).location, "/length");
}

TEST_F(FetchPoolTest, RepliesThatAreNotHttpOrEndAtOnceAreFailures) {
    ASSERT_TRUE(server.SetReply("/reset", ReplyScript().Reset()));
    ASSERT_TRUE(server.SetReply("/closed", ReplyScript()));
    ASSERT_TRUE(server.SetReply("/junk", ReplyScript().Send("hello there\r\n\r\n")));
    FetchPool pool({});
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    for (const char* path : {"/reset", "/closed"}) {
        const HttpResponse response = pool.Fetch(At(path));
        EXPECT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS) << path;
        EXPECT_EQ(response.failureText, "") << path;
        ExpectNoReply(response);
    }
    const HttpResponse junk = pool.Fetch(At("/junk"));
    EXPECT_EQ(junk.outcome, FetchOutcome::FAILURE_STATUS);
    ASSERT_TRUE(junk.failureText.has_value());
    EXPECT_FALSE(junk.failureText->empty());  // libcurl's word for what it could not read
}

TEST_F(FetchPoolTest, ZeroBytesSpreadOverManyReceivesAreKept) {
    const std::string body = "a\0b\0\0c"s + std::string(300'000, '\0') + "end";
    ASSERT_TRUE(server.SetReply("/z", ReplyScript()
                                          .Send("HTTP/1.1 200 OK\r\n\r\n")
                                          .Drip(body.substr(0, 9), 5, 3)
                                          .Send(body.substr(9))));
    const HttpResponse response = FetchOnce(At("/z"));
    ASSERT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.body, body);
}

TEST_F(FetchPoolTest, TimeLimitsEndSilentAndSlowServers) {
    ASSERT_TRUE(server.SetReply("/silent", ReplyScript().Hold()));
    ASSERT_TRUE(
        server.SetReply("/stalls", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\npart").Hold()));
    // Each byte comes well within the idle limit, but the whole reply would take 4 s.
    ASSERT_TRUE(server.SetReply(
        "/drip", ReplyScript().Drip("HTTP/1.1 200 OK\r\n\r\n" + std::string(40, 'd'), 100, 1)));
    struct Case {
        const char* path;
        std::uint32_t idleMs;
        std::uint32_t totalMs;
    };
    const Case cases[] = {
        {"/silent", 200, 600'000},
        {"/stalls", 200, 600'000},
        {"/drip", 1000, 700},
    };
    for (const Case& c : cases) {
        FetchSettings settings;
        settings.limits.idleTimeoutMs = c.idleMs;
        settings.limits.totalTimeoutMs = c.totalMs;
        const HttpResponse response = FetchOnce(At(c.path), settings);
        EXPECT_EQ(response.outcome, FetchOutcome::TIMED_OUT) << c.path;
        EXPECT_EQ(response.failureText, "") << c.path;
        ExpectNoReply(response);
    }
}

TEST_F(FetchPoolTest, AReplyUnderTheSpeedFloorIsTooSlowAndSaysWhichFloor) {
    ASSERT_TRUE(server.SetReply(
        "/drip", ReplyScript().Drip("HTTP/1.1 200 OK\r\n\r\n" + std::string(400, 'd'), 20)));
    FetchSettings settings;
    settings.limits.minBytesPerSecond = 1024;
    settings.limits.slowWindowMs = 500;
    const HttpResponse response = FetchOnce(At("/drip"), settings);
    EXPECT_EQ(response.outcome, FetchOutcome::TOO_SLOW);
    EXPECT_EQ(response.failureText, "under 1024 bytes a second for 500 ms");
    ExpectNoReply(response);
}

// While the crawl is busy elsewhere nobody drives the pool, and its transfers cannot move:
// that time counts neither as idle time nor against the speed floor.
TEST_F(FetchPoolTest, TimeNobodyDrivesThePoolCountsAgainstNoFetch) {
    ASSERT_TRUE(server.SetReply("/late", ReplyScript().Pause(2000).Send(
                                             "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nlate")));
    FetchSettings settings;
    settings.limits.idleTimeoutMs = 3000;
    settings.limits.slowWindowMs = 1000;
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    const FetchId id = pool.Add(At("/late"));
    while (server.Requests().empty()) pool.Pump();
    // The crawl reads a large page meanwhile: the pool is not driven for longer than the
    // floor's window.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    pool.Wait(id);
    const HttpResponse response = pool.Take(id);
    EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.body, "late");
}

TEST_F(FetchPoolTest, SlowDripThatEndsInTimeSucceeds) {
    ASSERT_TRUE(server.SetReply("/drip", ReplyScript().Drip("HTTP/1.1 200 OK\r\n\r\nslow", 20, 4)));
    FetchSettings settings;
    settings.limits.idleTimeoutMs = 2000;
    const HttpResponse response = FetchOnce(At("/drip"), settings);
    ASSERT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.body, "slow");
}

TEST_F(FetchPoolTest, EndlessBodyIsCutAtTheCapAndStillHandled) {
    const std::string block(1 << 20, 'x');
    ASSERT_TRUE(
        server.SetReply("/huge", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\n").Repeat(block, 66)));
    const HttpResponse response = FetchOnce(At("/huge"));
    ASSERT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.bodyLength, FetchLimits{}.maxBodyBytes);
    EXPECT_EQ(response.body->find_first_not_of('x'), std::string::npos);
}

TEST_F(FetchPoolTest, AddressesThatCannotBeAskedForAreRefusedAndNothingIsSent) {
    FetchPool pool({});
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    for (const std::string& url :
         {At("/" + std::string(1000, 'p')), At("/a\r\nX-Injected: 1"), At("/a b"),
          "ftp://www.example.test/a"s, "www.example.test/a"s, "http:///a"s, ""s}) {
        const HttpResponse response = pool.Fetch(url);
        EXPECT_EQ(response.outcome, FetchOutcome::REFUSED) << url;
        EXPECT_FALSE(response.failureText.has_value()) << url;
        ExpectNoReply(response);
    }
    EXPECT_TRUE(server.Requests().empty());
    FetchPool closed({});
    EXPECT_EQ(closed.Fetch(At("/a")).outcome, FetchOutcome::REFUSED);
}

TEST_F(FetchPoolTest, ConnectionTestHonoursThePortAndTheHostSeamAndSaysWhyItFailed) {
    const test::RefusingPort refusing;
    const test::UnansweredPort unanswered;
    ASSERT_NE(refusing.Port(), 0);
    ASSERT_NE(unanswered.Port(), 0);
    FetchSettings settings;
    settings.limits.connectTimeoutMs = 150;
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    struct Case {
        std::string url;
        FetchOutcome outcome;
        int systemError = 0;
    };
    const Case cases[] = {
        {"http://WWW.Example.test/", FetchOutcome::SUCCESS},
        {"http://127.0.0.1:" + std::to_string(server.Port()) + "/", FetchOutcome::SUCCESS},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/", FetchOutcome::NO_CONNECTION,
         ECONNREFUSED},
        {"http://no-such-host.invalid/", FetchOutcome::NAME_NOT_FOUND},
        {"http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/", FetchOutcome::TIMED_OUT},
    };
    for (const Case& c : cases) {
        const FetchId test = pool.AddConnectionTest(c.url);
        pool.Wait(test);
        const HttpResponse response = pool.Take(test);
        EXPECT_EQ(response.outcome, c.outcome) << c.url;
        EXPECT_EQ(response.systemError, c.systemError) << c.url;
    }
    for (const std::string& request : server.Requests()) {
        EXPECT_EQ(request, "");  // a connection, and not a request
    }
}

TEST_F(FetchPoolTest, NoConnectionLeavesEveryOutputEmpty) {
    const test::RefusingPort refusing;
    const ScopedHostOverride closed("closed.example.test", refusing.Port());
    const test::UnansweredPort unanswered;
    const ScopedHostOverride silent("silent.example.test", unanswered.Port());
    FetchSettings settings;
    settings.limits.connectTimeoutMs = 150;
    for (const auto& [url, outcome] :
         {std::pair{"http://closed.example.test/"s, FetchOutcome::NO_CONNECTION},
          std::pair{"http://no-such-host.invalid/"s, FetchOutcome::NAME_NOT_FOUND},
          std::pair{"http://silent.example.test/"s, FetchOutcome::TIMED_OUT}}) {
        const HttpResponse response = FetchOnce(url, settings);
        EXPECT_EQ(response.outcome, outcome) << url;
        EXPECT_EQ(response.systemError, outcome == FetchOutcome::NO_CONNECTION ? ECONNREFUSED : 0)
            << url;
        ExpectNoReply(response);
    }
}

TEST_F(FetchPoolTest, AStalledReplyHoldsOneConnectionWhileOthersGoOn) {
    ASSERT_TRUE(server.SetReply(
        "/stall", ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nhalf").Hold()));
    for (const char* path : {"/a", "/b", "/c"}) {
        ASSERT_TRUE(server.SetReply(
            path, ReplyScript().Send("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok")));
    }
    FetchSettings settings;
    settings.connections = 2;
    settings.limits.idleTimeoutMs = 2000;
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    const FetchId stall = pool.Add(At("/stall"));
    std::vector<FetchId> others;
    for (const char* path : {"/a", "/b", "/c"}) others.push_back(pool.Add(At(path)));
    for (const FetchId id : others) {
        pool.Wait(id);
        const HttpResponse r = pool.Take(id);
        EXPECT_EQ(r.body, "ok") << static_cast<int>(r.outcome) << " "
                                << r.failureText.value_or("-");
    }
    EXPECT_FALSE(pool.IsDone(stall));
    pool.Wait(stall);
    EXPECT_EQ(pool.Take(stall).outcome, FetchOutcome::TIMED_OUT);
}

TEST_F(FetchPoolTest, StartsArePacedByThePause) {
    for (const char* path : {"/1", "/2", "/3"}) {
        ASSERT_TRUE(server.SetReply(path, ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nok")));
    }
    FetchSettings settings;
    settings.connections = 3;
    settings.pauseMs = 150;
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    const auto start = std::chrono::steady_clock::now();
    std::vector<FetchId> ids;
    for (const char* path : {"/1", "/2", "/3"}) ids.push_back(pool.Add(At(path)));
    for (const FetchId id : ids) {
        pool.Wait(id);
        EXPECT_EQ(pool.Take(id).outcome, FetchOutcome::SUCCESS);
    }
    // Three starts, two pauses between them at least.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(FetchPoolTest, RetryAfterIsHonouredOnce) {
    const std::string busy = "HTTP/1.1 503 Busy\r\nRetry-After: 1\r\nContent-Length: 0\r\n\r\n";
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ASSERT_TRUE(
        server.SetReplies("/busy-once", {ReplyScript().Send(busy), ReplyScript().Send(ok)}));
    ASSERT_TRUE(server.SetReply("/busy", ReplyScript().Send(busy)));
    ASSERT_TRUE(server.SetReply(
        "/no-wait", ReplyScript().Send("HTTP/1.1 429 Slow\r\nContent-Length: 0\r\n\r\n")));
    FetchPool pool({});
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;

    const auto start = std::chrono::steady_clock::now();
    const HttpResponse retried = pool.Fetch(At("/busy-once"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(retried.body, "ok");
    const HttpResponse stillBusy = pool.Fetch(At("/busy"));
    EXPECT_EQ(stillBusy.status, 503);
    EXPECT_EQ(pool.Fetch(At("/no-wait")).status, 429);
    EXPECT_EQ(RequestLines(),
              (std::vector<std::string>{"GET /busy-once HTTP/1.1", "GET /busy-once HTTP/1.1",
                                        "GET /busy HTTP/1.1", "GET /busy HTTP/1.1",
                                        "GET /no-wait HTTP/1.1"}));
}

TEST_F(FetchPoolTest, AStopWhileWaitingEndsEveryFetch) {
    ASSERT_TRUE(server.SetReply("/silent", ReplyScript().Hold()));
    int asked = 0;
    FetchSettings settings;
    settings.keepGoing = [&asked] { return ++asked < 5; };
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    const FetchId first = pool.Add(At("/silent"));
    const FetchId second = pool.Add(At("/silent"));
    pool.Wait(first);
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(pool.Stopped());
    EXPECT_EQ(pool.Take(first).outcome, FetchOutcome::STOPPED);
    EXPECT_TRUE(pool.IsDone(second));
    EXPECT_EQ(pool.Take(second).outcome, FetchOutcome::STOPPED);
    EXPECT_EQ(pool.Fetch(At("/silent")).outcome, FetchOutcome::STOPPED);
}

// A connection that is never answered is a wait too: the stop ends it, as stopped.
TEST_F(FetchPoolTest, AStopEndsAConnectionTestThatWaits) {
    const test::UnansweredPort unanswered;
    ASSERT_NE(unanswered.Port(), 0);
    int asked = 0;
    FetchSettings settings;
    settings.keepGoing = [&asked] { return ++asked < 3; };
    FetchPool pool(settings);
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    const FetchId test =
        pool.AddConnectionTest("http://127.0.0.1:" + std::to_string(unanswered.Port()) + "/");
    pool.Wait(test);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(pool.Take(test).outcome, FetchOutcome::STOPPED);
}

// A proxy named by the environment is used as other tools use it, except for hosts of the
// host seam and those no_proxy names.
TEST_F(FetchPoolTest, TakesTheProxyFromTheEnvironment) {
    ASSERT_TRUE(server.SetReply("http://site.invalid/p.html",
                                ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nproxied")));
    ASSERT_TRUE(server.SetReply("/mapped", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\ndirect")));
    const ScopedEnvironment proxy("http_proxy",
                                  "http://127.0.0.1:" + std::to_string(server.Port()));
    EXPECT_EQ(FetchOnce("http://site.invalid/p.html").body, "proxied");
    EXPECT_EQ(FetchOnce(At("/mapped")).body, "direct");
    {
        const ScopedEnvironment bypass("no_proxy", "site.invalid");
        EXPECT_EQ(FetchOnce("http://site.invalid/p.html").outcome, FetchOutcome::NAME_NOT_FOUND);
    }
    EXPECT_EQ(RequestLines(), (std::vector<std::string>{"GET http://site.invalid/p.html HTTP/1.1",
                                                        "GET /mapped HTTP/1.1"}));
}

// Real nginx: modification dates, gzip, kept connections, and TLS with HTTP/2.
class FetchPoolNginxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page = "<html>" + std::string(2000, ' ') + "<a href=\"b.html\">b</a></html>\n";
        ASSERT_TRUE(site.WriteFile("a.html", page));
        // Sun, 06 Nov 1994 08:49:37 GMT
        const utimbuf times{784111777, 784111777};
        ASSERT_EQ(utime((site.Path() + "/a.html").c_str(), &times), 0);
    }

    void Start(test::NginxOptions options) {
        options.accessLog = true;
        std::string error;
        ASSERT_TRUE(nginx.Start(site.Path(), error, options)) << error;
        seam.emplace("www.example.test", nginx.Port());
    }

    std::string page;
    test::TempDir site;
    test::NginxServer nginx;
    std::optional<ScopedHostOverride> seam;
};

TEST_F(FetchPoolNginxTest, ReadsCompressedPagesOverOneKeptConnection) {
    test::NginxOptions options;
    options.gzip = true;
    Start(options);
    FetchPool pool({});
    std::string reason;
    ASSERT_TRUE(pool.Open(reason)) << reason;
    for (int i = 0; i < 3; ++i) {
        const HttpResponse response = pool.Fetch("http://www.example.test/a.html");
        ASSERT_EQ(response.outcome, FetchOutcome::SUCCESS);
        EXPECT_EQ(response.body, page);
        EXPECT_EQ(response.contentType, "text/html");
        ASSERT_EQ(response.lastModified, "Sun, 06 Nov 1994 08:49:37 GMT");
    }
    const HttpResponse missing = pool.Fetch("http://www.example.test/missing.html");
    EXPECT_EQ(missing.outcome, FetchOutcome::FAILURE_STATUS);
    ASSERT_TRUE(missing.failureText.has_value());
    EXPECT_TRUE(missing.failureText->starts_with("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_NE(missing.failureText->find("Content-Encoding: gzip"), std::string::npos);
    EXPECT_NE(missing.failureText->find("<center><h1>404 Not Found</h1></center>"),
              std::string::npos);
    // Four requests, all on the first connection.
    const std::vector<std::string> log = nginx.AccessLog(4);
    ASSERT_EQ(log.size(), 4u);
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_TRUE(log[i].starts_with("1 " + std::to_string(i + 1) + " ")) << log[i];
    }
}

TEST_F(FetchPoolNginxTest, HttpsIsVerifiedAgainstTheTrustedCertificates) {
    test::TestCertificate certificate;
    std::string error;
    ASSERT_TRUE(certificate.Create({"www.example.test"}, error)) << error;
    test::NginxOptions options;
    options.certificateFile = certificate.CertificateFile();
    options.keyFile = certificate.KeyFile();
    Start(options);
    const std::string url = "https://www.example.test/a.html";

    // Not in the system's store: refused, and why.
    const HttpResponse untrusted = [&] {
        FetchPool pool({});
        EXPECT_TRUE(pool.Open(error));
        return pool.Fetch(url);
    }();
    EXPECT_EQ(untrusted.outcome, FetchOutcome::INSECURE);
    ASSERT_TRUE(untrusted.failureText.has_value());
    EXPECT_NE(untrusted.failureText->find("certificate"), std::string::npos)
        << *untrusted.failureText;

    // Skipped on request.
    FetchSettings unchecked;
    unchecked.verifyCertificates = false;
    FetchPool uncheckedPool(unchecked);
    ASSERT_TRUE(uncheckedPool.Open(error));
    EXPECT_EQ(uncheckedPool.Fetch(url).body, page);

    // Trusted through SSL_CERT_FILE: several pages over HTTP/2 streams of one connection.
    const ScopedEnvironment trust("SSL_CERT_FILE", certificate.CertificateFile());
    FetchSettings settings;
    settings.connections = 3;
    FetchPool pool(settings);
    ASSERT_TRUE(pool.Open(error));
    const FetchId test = pool.AddConnectionTest(url);
    pool.Wait(test);
    EXPECT_EQ(pool.Take(test).outcome, FetchOutcome::SUCCESS);
    std::vector<FetchId> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(pool.Add(url));
    ids.push_back(pool.Add("https://www.example.test/missing.html"));
    for (int i = 0; i < 3; ++i) {
        pool.Wait(ids[i]);
        EXPECT_EQ(pool.Take(ids[i]).body, page);
    }
    pool.Wait(ids[3]);
    const HttpResponse missing = pool.Take(ids[3]);
    ASSERT_TRUE(missing.failureText.has_value());
    EXPECT_TRUE(missing.failureText->starts_with("HTTP/2 404")) << *missing.failureText;
    const std::vector<std::string> log = nginx.AccessLog(5);
    ASSERT_EQ(log.size(), 5u);
    const std::string lastConnection = log.back().substr(0, log.back().find(' '));
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_TRUE(log[i].starts_with(lastConnection + " ")) << log[i];
    }
}

}  // namespace
}  // namespace bw
