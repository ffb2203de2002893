#include <string>

#include <gtest/gtest.h>

#include "platform/net/tcp_socket.h"
#include "servers/fault_http_server.h"
#include "servers/nginx_server.h"
#include "servers/scripted_ftp_server.h"

namespace bw::test {
namespace {

// Sends request to 127.0.0.1:port and reads until the server closes.
std::string Exchange(std::uint16_t port, const std::string& request) {
    TcpSocket socket;
    if (socket.Connect("127.0.0.1", port, 5000, 5000) != NetStatus::OK ||
        socket.SendAll(request, 5000) != NetStatus::OK) {
        return "<no connection>";
    }
    std::string reply;
    char buffer[4096];
    std::size_t received = 0;
    while (socket.Receive(buffer, sizeof buffer, received, 5000) == NetStatus::OK) {
        reply.append(buffer, received);
    }
    return reply;
}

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
std::string ReadReplyLine(TcpSocket& socket) {
    std::string line;
    char c = 0;
    std::size_t received = 0;
    while (line.find('\n') == std::string::npos &&
           socket.Receive(&c, 1, received, 5000) == NetStatus::OK) {
        line += c;
    }
    return line;
}

TEST(ScriptedFtpServerTest, LogsEveryCommandWithThePasswordBlanked) {
    ScriptedFtpServer server;
    std::string error;
    ASSERT_TRUE(server.Start(FtpScript().Account("u", "right").EchoPassword(), error)) << error;
    TcpSocket socket;
    ASSERT_EQ(socket.Connect("127.0.0.1", server.Port(), 5000, 5000), NetStatus::OK);
    EXPECT_TRUE(ReadReplyLine(socket).starts_with("220 "));
    ASSERT_EQ(socket.SendAll("USER u\r\n", 5000), NetStatus::OK);
    EXPECT_TRUE(ReadReplyLine(socket).starts_with("331 "));
    ASSERT_EQ(socket.SendAll("PASS wrong-one\r\n", 5000), NetStatus::OK);
    EXPECT_EQ(ReadReplyLine(socket), "530 Login incorrect for password wrong-one.\r\n");
    ASSERT_EQ(socket.SendAll("NOOP\r\n", 5000), NetStatus::OK);
    EXPECT_TRUE(ReadReplyLine(socket).starts_with("200 "));

    EXPECT_EQ(server.Commands(), (std::vector<std::string>{"USER u", "PASS ****", "NOOP"}));
}

}  // namespace
}  // namespace bw::test
