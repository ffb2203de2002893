#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "servers/delay_relay.h"
#include "servers/fault_http_server.h"
#include "servers/loopback_client.h"
#include "servers/nginx_server.h"
#include "servers/scripted_ftp_server.h"

namespace bw::test {
namespace {

TEST(FaultHttpServerTest, PlaysTheScriptAndRecordsTheExactRequest) {
    FaultHttpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_TRUE(
        server.SetReply("/a", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\n").Repeat("ab", 3)));

    EXPECT_EQ(Exchange(server.Port(), "GET /a HTTP/1.1\r\nX: 1\r\n\r\n"),
              "HTTP/1.1 200 OK\r\n\r\nababab");
    EXPECT_EQ(Exchange(server.Port(), "GET /missing HTTP/1.1\r\n\r\n").substr(0, 22),
              "HTTP/1.1 404 Not Found");
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /a HTTP/1.1\r\nX: 1\r\n\r\n",
                                                           "GET /missing HTTP/1.1\r\n\r\n"}));
}

TEST(FaultHttpServerTest, GivesEachRequestOfAPathItsOwnReplyAndRepeatsTheLast) {
    FaultHttpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_TRUE(server.SetReplies("/r", {ReplyScript().Send("one"), ReplyScript().Send("two")}));
    const std::string request = "GET /r HTTP/1.1\r\n\r\n";
    EXPECT_EQ(Exchange(server.Port(), request), "one");
    EXPECT_EQ(Exchange(server.Port(), request), "two");
    EXPECT_EQ(Exchange(server.Port(), request), "two");
    // A new script counts from its first reply again.
    ASSERT_TRUE(server.SetReplies("/r", {ReplyScript().Send("1"), ReplyScript().Send("2")}));
    EXPECT_EQ(Exchange(server.Port(), request), "1");
}

TEST(DelayRelayTest, CarriesBothWaysLateAndChargesTheHandshake) {
    FaultHttpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    ASSERT_TRUE(server.SetReply("/a", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nlate")));
    DelayRelay relay;
    ASSERT_TRUE(relay.Start(server.Port(), 30, error)) << error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Exchange(relay.Port(), "GET /a HTTP/1.1\r\n\r\n"), "HTTP/1.1 200 OK\r\n\r\nlate");
    // The handshake's round trip, then the request's way there and the reply's way back.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4 * 30));
    EXPECT_EQ(server.Requests(), (std::vector<std::string>{"GET /a HTTP/1.1\r\n\r\n"}));
}

TEST(NginxServerTest, ServesTheDocumentRoot) {
    TempDir site;
    ASSERT_TRUE(site.WriteFile("index.html", "<p>hello</p>"));
    NginxServer nginx;
    std::string error;
    ASSERT_TRUE(nginx.Start(site.Path(), error)) << error;

    const std::string reply =
        Exchange(nginx.Port(), "GET /index.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(reply.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(reply.find("\r\n\r\n<p>hello</p>"), std::string::npos);
}

// Reads one reply line from the FTP control connection.
std::string ReadReplyLine(LoopbackClient& client) {
    std::string line;
    while (line.find('\n') == std::string::npos && client.Receive(line, 1)) {
    }
    return line;
}

TEST(ScriptedFtpServerTest, LogsEveryCommandWithThePasswordBlanked) {
    ScriptedFtpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(FtpScript().Account("u", "right").EchoPassword(), error)) << error;
    LoopbackClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_TRUE(ReadReplyLine(client).starts_with("220 "));
    ASSERT_TRUE(client.Send("USER u\r\n"));
    EXPECT_TRUE(ReadReplyLine(client).starts_with("331 "));
    ASSERT_TRUE(client.Send("PASS wrong-one\r\n"));
    EXPECT_EQ(ReadReplyLine(client), "530 Login incorrect for password wrong-one.\r\n");
    ASSERT_TRUE(client.Send("NOOP\r\n"));
    EXPECT_TRUE(ReadReplyLine(client).starts_with("200 "));

    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER u", "PASS ****", "NOOP"}));
}

}  // namespace
}  // namespace bw::test
