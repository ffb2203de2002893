#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "servers/child_process.h"
#include "servers/temp_dir.h"

namespace bw::test {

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

    // Serves documentRoot (an absolute path). extraServerConfig is added inside the server block
    // (for example "autoindex on;" or a "location" block). False with a reason (nginx's error
    // log included) when nginx does not start.
    [[nodiscard]] bool Start(const std::string& documentRoot, std::string& error,
                             std::string_view extraServerConfig = {});
    void Stop();

    [[nodiscard]] std::uint16_t Port() const { return port; }
    // "127.0.0.1:<port>", the host part of an address served by this nginx.
    [[nodiscard]] std::string HostAndPort() const;

  private:
    [[nodiscard]] bool StartOnPort(std::uint16_t candidate, const std::string& documentRoot,
                                   std::string_view extraServerConfig, std::string& error);

    TempDir folder;
    ChildProcess process;
    std::uint16_t port = 0;
};

}  // namespace bw::test
