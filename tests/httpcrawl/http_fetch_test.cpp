#include "httpcrawl/http_fetch.h"

#include <cerrno>
#include <string>

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utime.h>

#include "httpcrawl/http_date.h"
#include "platform/net/host_override.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"
#include "servers/unanswered_port.h"

namespace bw {
namespace {

using namespace std::string_literals;
using test::FaultHttpServer;
using test::ReplyScript;

// A loopback port with nothing listening on it.
std::uint16_t ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);
    return ntohs(address.sin_port);
}

void ExpectNoReply(const HttpResponse& response) {
    EXPECT_FALSE(response.body.has_value());
    EXPECT_EQ(response.bodyLength, 0u);
    EXPECT_FALSE(response.contentLocation.has_value());
    EXPECT_FALSE(response.lastModified.has_value());
    EXPECT_FALSE(response.contentType.has_value());
}

class FetchPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
    }

    FaultHttpServer server;
};

TEST_F(FetchPageTest, SendsExactlyTheRequestOfItsHostAndPath) {
    ASSERT_TRUE(server.SetReply("/a.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nx")));
    HttpResponse response;
    EXPECT_TRUE(FetchPage(server.HostAndPort(), "/a.html", response));
    {
        // A host without a port goes to port 80, which the host seam sends to the server.
        const ScopedHostOverride seam("www.example.test", server.Port());
        EXPECT_TRUE(FetchPage("www.example.test", "/a.html", response));
    }
    EXPECT_EQ(server.Requests(),
              (std::vector<std::string>{
                  "GET /a.html HTTP/1.1\r\nHost: " + server.HostAndPort() +
                      "\r\nConnection: close\r\n\r\n",
                  "GET /a.html HTTP/1.1\r\nHost: www.example.test\r\nConnection: close\r\n\r\n"}));
}

TEST_F(FetchPageTest, HandlesEachKindOfReply) {
    struct Case {
        const char* path;
        std::string reply;
        bool success;
        std::string body;  // on success
        std::optional<std::string> contentLocation;
    };
    const Case cases[] = {
        {"/length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, "hello", {}},
        {"/no-length", "HTTP/1.1 200 OK\r\nServer: s\r\n\r\n<p>page</p>", true, "<p>page</p>", {}},
        {"/chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n<a "
         "hr\r\n7\r\nef=\"x\">\r\n0\r\n\r\n",
         true,
         "<a href=\"x\">",
         {}},
        {"/http10", "HTTP/1.0 200 OK\r\n\r\nold server", true, "old server", {}},
        {"/zero", "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nab\0cd\0e"s, true, "ab\0cd\0e"s, {}},
        {"/inner-name",
         "HTTP/1.1 200 OK\r\nX-Original-Content-Length: 2\r\nX-Content-Location: /no\r\n"
         "Content-Location:  /yes.html\r\n\r\nwhole",
         true, "whole", "/yes.html"},
        {"/redirect",
         "HTTP/1.1 302 Found\r\nLocation: /length\r\nContent-Length: 0\r\n\r\n",
         false,
         "",
         {}},
        {"/missing", "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone", false, "", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(server.SetReply(c.path, ReplyScript().Send(c.reply)));
    }
    for (const Case& c : cases) {
        HttpResponse response;
        EXPECT_EQ(FetchPage(server.HostAndPort(), c.path, response), c.success) << c.path;
        if (c.success) {
            EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS) << c.path;
            EXPECT_EQ(response.body, c.body) << c.path;
            EXPECT_EQ(response.bodyLength, c.body.size()) << c.path;
            EXPECT_EQ(response.contentLocation, c.contentLocation) << c.path;
            EXPECT_FALSE(response.failureText.has_value()) << c.path;
        } else {
            EXPECT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS) << c.path;
            EXPECT_EQ(response.failureText, c.reply) << c.path;
            ExpectNoReply(response);
        }
    }
    // The redirect was not followed: one request per case and no more.
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(FetchPageTest, ZeroBytesSpreadOverManyReceivesAreKept) {
    const std::string body = "a\0b\0\0c"s + std::string(300'000, '\0') + "end";
    ASSERT_TRUE(server.SetReply("/z", ReplyScript()
                                          .Send("HTTP/1.1 200 OK\r\n\r\n")
                                          .Drip(body.substr(0, 9), 5, 3)
                                          .Send(body.substr(9))));
    HttpResponse response;
    ASSERT_TRUE(FetchPage(server.HostAndPort(), "/z", response));
    EXPECT_EQ(response.body, body);
}

TEST_F(FetchPageTest, SilentServerTimesOutWithAnEmptyReplyText) {
    ASSERT_TRUE(server.SetReply("/silent", ReplyScript().Hold()));
    ASSERT_TRUE(
        server.SetReply("/stalls", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\npart").Hold()));
    FetchLimits limits;
    limits.idleTimeoutMs = 200;
    for (const char* path : {"/silent", "/stalls"}) {
        HttpResponse response;
        EXPECT_FALSE(FetchPage(server.HostAndPort(), path, response, limits)) << path;
        EXPECT_EQ(response.outcome, FetchOutcome::TIMED_OUT) << path;
        EXPECT_EQ(response.failureText, "") << path;
        ExpectNoReply(response);
    }
}

TEST_F(FetchPageTest, SlowDripWithinEachReceiveLimitStillHitsTheFetchLimit) {
    // Each byte comes well within the receive limit, but the whole reply would take 4 s.
    const std::string reply = "HTTP/1.1 200 OK\r\n\r\n" + std::string(40, 'd');
    ASSERT_TRUE(server.SetReply("/drip", ReplyScript().Drip(reply, 100, 1)));
    FetchLimits limits;
    limits.idleTimeoutMs = 1000;
    limits.totalTimeoutMs = 700;
    HttpResponse response;
    EXPECT_FALSE(FetchPage(server.HostAndPort(), "/drip", response, limits));
    EXPECT_EQ(response.outcome, FetchOutcome::TIMED_OUT);
    EXPECT_EQ(response.failureText, "");
}

TEST_F(FetchPageTest, SlowDripThatEndsInTimeSucceeds) {
    ASSERT_TRUE(server.SetReply("/drip", ReplyScript().Drip("HTTP/1.1 200 OK\r\n\r\nslow", 20, 4)));
    FetchLimits limits;
    limits.idleTimeoutMs = 2000;
    HttpResponse response;
    ASSERT_TRUE(FetchPage(server.HostAndPort(), "/drip", response, limits));
    EXPECT_EQ(response.body, "slow");
}

TEST_F(FetchPageTest, ReplyOverTheLimitIsCutAndStillHandled) {
    const std::string head = "HTTP/1.1 200 OK\r\n\r\n";
    const std::string block(1 << 20, 'x');
    ASSERT_TRUE(server.SetReply("/huge", ReplyScript().Send(head).Repeat(block, 66)));
    HttpResponse response;
    ASSERT_TRUE(FetchPage(server.HostAndPort(), "/huge", response));
    EXPECT_EQ(response.bodyLength, FetchLimits{}.maxReplyBytes - head.size());
    EXPECT_EQ(response.body->find_first_not_of('x'), std::string::npos);
}

TEST_F(FetchPageTest, ResetBeforeAnyReplyIsAFailureWithAnEmptyReply) {
    ASSERT_TRUE(server.SetReply("/reset", ReplyScript().Reset()));
    HttpResponse response;
    EXPECT_FALSE(FetchPage(server.HostAndPort(), "/reset", response));
    EXPECT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS);
    EXPECT_EQ(response.failureText, "");
}

TEST_F(FetchPageTest, TooLongRequestIsRefusedAndNothingIsSent) {
    HttpResponse response;
    EXPECT_FALSE(FetchPage(server.HostAndPort(), "/" + std::string(1000, 'p'), response));
    EXPECT_EQ(response.outcome, FetchOutcome::REFUSED);
    EXPECT_FALSE(FetchPage(server.HostAndPort(), "/a\r\nX-Injected: 1", response));
    EXPECT_EQ(response.outcome, FetchOutcome::REFUSED);
    EXPECT_FALSE(response.failureText.has_value());
    ExpectNoReply(response);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(FetchPageTest, TestConnectionHonoursThePortAndTheHostSeamAndSaysWhyItFailed) {
    HttpResponse outcome;
    EXPECT_TRUE(TestConnection(server.HostAndPort(), outcome));
    EXPECT_EQ(outcome.outcome, FetchOutcome::SUCCESS);
    EXPECT_FALSE(TestConnection("127.0.0.1:" + std::to_string(ClosedPort()), outcome));
    EXPECT_EQ(outcome.outcome, FetchOutcome::NO_CONNECTION);
    EXPECT_EQ(outcome.systemError, ECONNREFUSED);
    EXPECT_FALSE(TestConnection("no-such-host.invalid", outcome));
    EXPECT_EQ(outcome.outcome, FetchOutcome::NAME_NOT_FOUND);
    const ScopedHostOverride seam("www.example.test", server.Port());
    EXPECT_TRUE(TestConnection("WWW.Example.test", outcome));
}

// A fetch asks its keep-going hook while it waits, whatever it waits for, and ends as stopped
// (not as a failure) once the hook says so.
TEST_F(FetchPageTest, KeepGoingIsAskedWhileWaitingAndEndsTheFetchAsStopped) {
    ASSERT_TRUE(server.SetReply("/held", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
    const test::UnansweredPort unanswered;
    ASSERT_NE(unanswered.Port(), 0);
    const std::string waits[] = {server.HostAndPort(),
                                 "127.0.0.1:" + std::to_string(unanswered.Port())};
    for (const std::string& host : waits) {
        SCOPED_TRACE(host);
        FetchLimits limits;
        int asked = 0;
        limits.keepGoing = [&asked] { return ++asked < 4; };
        HttpResponse response;
        response.body = "stale";
        EXPECT_FALSE(FetchPage(host, "/held", response, limits));
        EXPECT_EQ(response.outcome, FetchOutcome::STOPPED);
        EXPECT_EQ(asked, 4);
        EXPECT_FALSE(response.failureText.has_value());
        ExpectNoReply(response);
    }
    FetchLimits limits;
    limits.keepGoing = [] { return false; };
    HttpResponse outcome;
    EXPECT_FALSE(TestConnection("127.0.0.1:" + std::to_string(unanswered.Port()), outcome, limits));
    EXPECT_EQ(outcome.outcome, FetchOutcome::STOPPED);
}

TEST(FetchPageFailureTest, NoConnectionLeavesEveryOutputEmpty) {
    HttpResponse response;
    response.body = "stale";
    response.failureText = "stale";
    EXPECT_FALSE(FetchPage("127.0.0.1:" + std::to_string(ClosedPort()), "/", response));
    EXPECT_EQ(response.outcome, FetchOutcome::NO_CONNECTION);
    EXPECT_EQ(response.systemError, ECONNREFUSED);
    EXPECT_FALSE(response.failureText.has_value());
    ExpectNoReply(response);
    EXPECT_FALSE(FetchPage("no-such-host.invalid", "/", response));
    EXPECT_EQ(response.outcome, FetchOutcome::NAME_NOT_FOUND);
}

TEST(FetchPageFailureTest, UnansweredConnectionTimesOutWithAnEmptyReplyText) {
    const test::UnansweredPort unanswered;
    ASSERT_NE(unanswered.Port(), 0);
    FetchLimits limits;
    limits.connectTimeoutMs = 150;
    HttpResponse response;
    EXPECT_FALSE(
        FetchPage("127.0.0.1:" + std::to_string(unanswered.Port()), "/", response, limits));
    EXPECT_EQ(response.outcome, FetchOutcome::TIMED_OUT);
    EXPECT_EQ(response.failureText, "");
    ExpectNoReply(response);
    EXPECT_FALSE(
        TestConnection("127.0.0.1:" + std::to_string(unanswered.Port()), response, limits));
    EXPECT_EQ(response.outcome, FetchOutcome::TIMED_OUT);
}

TEST(FetchPageNginxTest, ReadsLengthAndModificationDateFromARealServer) {
    test::TempDir site;
    const std::string page = "<html><a href=\"b.html\">b</a></html>\n";
    ASSERT_TRUE(site.WriteFile("a.html", page));
    // Sun, 06 Nov 1994 08:49:37 GMT
    const utimbuf times{784111777, 784111777};
    ASSERT_EQ(utime((site.Path() + "/a.html").c_str(), &times), 0);
    test::NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(site.Path(), error)) << error;

    HttpResponse response;
    ASSERT_TRUE(FetchPage(nginx.HostAndPort(), "/a.html", response));
    EXPECT_EQ(response.body, page);
    EXPECT_EQ(response.contentType, "text/html");
    ASSERT_EQ(response.lastModified, "Sun, 06 Nov 1994 08:49:37 GMT");
    HttpDate date{};
    ASSERT_TRUE(ParseHttpDate(*response.lastModified, date));
    EXPECT_TRUE(IsCalendarDate(date.wYear, date.wMonth, date.wDay));
    EXPECT_EQ(date.wYear, 1994);
    EXPECT_EQ(date.wMonth, 11);
    EXPECT_EQ(date.wDay, 6);

    EXPECT_FALSE(FetchPage(nginx.HostAndPort(), "/missing.html", response));
    ASSERT_TRUE(response.failureText.has_value());
    EXPECT_EQ(response.failureText->substr(0, 22), "HTTP/1.1 404 Not Found");
}

}  // namespace
}  // namespace bw
