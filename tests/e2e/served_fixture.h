#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>

#include "platform/net/host_override.h"
#include "servers/nginx_server.h"
#include "servers/temp_dir.h"

namespace bw::test {

// A copy of a fixture site of tests/fixtures/ served by loopback nginx under a host name that
// the socket and Internet seams send to it. Every file gets the modification time defaultTime,
// or the one fileTimes names for its path from the site root ("about.html"), so the dates the
// server reports do not depend on the checkout.
class ServedFixture {
  public:
    // False with a reason when the copy or nginx fails.
    [[nodiscard]] bool Start(const std::string& fixture, const std::string& hostName,
                             std::time_t defaultTime,
                             const std::map<std::string, std::time_t>& fileTimes,
                             std::string& error);

    // The loopback port nginx serves on, for a process of its own to reach the copy.
    std::uint16_t Port() const { return nginx.Port(); }

  private:
    TempDir root;
    NginxServer nginx;
    std::optional<ScopedHostOverride> host;
};

// Seconds since the epoch of a UTC date and time.
std::time_t UtcTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace bw::test
