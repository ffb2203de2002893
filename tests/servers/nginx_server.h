#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "servers/child_process.h"
#include "servers/temp_dir.h"

namespace bw::test {

// How a NginxServer serves its folder, beyond the plain HTTP/1.1 defaults.
struct NginxOptions {
    // Added inside the server block (for example "autoindex on;" or a "location" block).
    std::string extraServerConfig;
    // PEM files: when both are set, nginx speaks TLS only, and offers HTTP/2.
    std::string certificateFile;
    std::string keyFile;
    // Compresses HTML replies with gzip for clients that ask for it.
    bool gzip = false;
    // Writes an access log (AccessLog): one line per request.
    bool accessLog = false;
};

// Real nginx serving a document root on 127.0.0.1 and a free port, with its configuration, pid
// file, logs and temporary files in a folder of its own. Start returns once nginx accepts
// connections; Stop (or the destructor) ends it.
//
//   NginxServer nginx;
//   std::string error;
//   ASSERT_TRUE(nginx.Start(siteFolder, error)) << error;
//   ... fetch from nginx.HostAndPort() ...
class NginxServer {
  public:
    NginxServer() = default;
    ~NginxServer() { Stop(); }
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // Serves documentRoot (an absolute path). False with a reason (nginx's error log included)
    // when nginx does not start.
    [[nodiscard]] bool Start(const std::string& documentRoot, std::string& error,
                             const NginxOptions& options);
    // The same with the defaults and extraServerConfig in the server block.
    [[nodiscard]] bool Start(const std::string& documentRoot, std::string& error,
                             std::string_view extraServerConfig = {});
    void Stop();

    // The access log's lines, each "<connection> <request on it> <status> <request line>", in
    // the order nginx wrote them (empty without NginxOptions::accessLog). nginx logs a
    // request after its reply has gone, so this waits (at most a few seconds) until the log
    // holds at least `expected` lines.
    [[nodiscard]] std::vector<std::string> AccessLog(std::size_t expected = 0) const;

    [[nodiscard]] std::uint16_t Port() const { return port; }
    // "127.0.0.1:<port>", the host part of an address served by this nginx.
    [[nodiscard]] std::string HostAndPort() const;

  private:
    [[nodiscard]] bool StartOnPort(std::uint16_t candidate, const std::string& documentRoot,
                                   const NginxOptions& options, std::string& error);

    TempDir folder;
    ChildProcess process;
    std::uint16_t port = 0;
};

}  // namespace bw::test
