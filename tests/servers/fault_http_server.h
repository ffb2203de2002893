#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "servers/child_process.h"
#include "servers/reply_script.h"
#include "servers/temp_dir.h"

namespace bw::test {

// The scripted fault HTTP server (fault_http_server.py) on 127.0.0.1, on a port the system
// chooses. Each request path gets the reply script set for it (unknown paths: a 404 reply), and
// every request's exact bytes are recorded before its reply starts. One server per test:
//
//   FaultHttpServer server;
//   std::string error;
//   ASSERT_TRUE(server.Start(error)) << error;
//   ASSERT_TRUE(server.SetReply("/a.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\nhi")));
//   ... fetch from "127.0.0.1:" + std::to_string(server.Port()) ...
//   EXPECT_EQ(server.Requests().at(0), "GET /a.html HTTP/1.1\r\n...");
class FaultHttpServer {
  public:
    FaultHttpServer() = default;
    ~FaultHttpServer() { Stop(); }
    FaultHttpServer(const FaultHttpServer&) = delete;
    FaultHttpServer& operator=(const FaultHttpServer&) = delete;

    // Starts the server and waits until it listens. False with a reason otherwise.
    [[nodiscard]] bool Start(std::string& error);
    // Stops the server; it also stops when the object goes.
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return port; }
    // "127.0.0.1:<port>", the host part of an address served by this server.
    [[nodiscard]] std::string HostAndPort() const;

    // Sets the reply for requests of path (the request target, exactly as sent). Takes effect
    // for the next connection. False when the script cannot be written.
    [[nodiscard]] bool SetReply(std::string_view path, const ReplyScript& script);
    // The same with a reply per request: the k-th request of path gets scripts[k], and the
    // last script once they run out (scripts must not be empty).
    [[nodiscard]] bool SetReplies(std::string_view path, const std::vector<ReplyScript>& scripts);

    // The requests received so far, in arrival order, each exactly as received.
    [[nodiscard]] std::vector<std::string> Requests() const;

  private:
    [[nodiscard]] bool WriteScript() const;

    TempDir folder;
    ChildProcess process;
    std::uint16_t port = 0;
    std::map<std::string, std::string> routes;  // path -> replies (JSON)
};

}  // namespace bw::test
