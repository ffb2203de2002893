#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// The host seam: a process-wide table that sends connections for a host name to 127.0.0.1 and
// a port chosen by a test. A mapping holds for every port of the name, or for one port alone
// (443, so that the name's https goes elsewhere than its http), which then wins. Names match
// without regard to ASCII letter case. Every libcurl transfer of the program consults it
// through LookupHostOverride (CURLOPT_CONNECT_TO). Thread-safe.

// Connections to any port of hostName (without any ":port") go to 127.0.0.1:port, replacing
// an earlier mapping of every port.
void SetHostOverride(std::string_view hostName, std::uint16_t port);
// Connections to hostName's port requestedPort alone go to 127.0.0.1:port.
void SetHostOverride(std::string_view hostName, std::uint16_t requestedPort, std::uint16_t port);

// Removes the mapping of hostName for requestedPort (0: the one for every port), if any.
void RemoveHostOverride(std::string_view hostName, std::uint16_t requestedPort = 0);

// True when a connection to hostName's requestedPort is mapped: outAddress := "127.0.0.1",
// outPort := the mapped port. False (outputs untouched) otherwise.
[[nodiscard]] bool LookupHostOverride(std::string_view hostName, std::uint16_t requestedPort,
                                      std::string& outAddress, std::uint16_t& outPort);

// Maps hostName for the lifetime of this object (tests): every port, or requestedPort alone.
class ScopedHostOverride {
  public:
    ScopedHostOverride(std::string_view hostName, std::uint16_t port);
    ScopedHostOverride(std::string_view hostName, std::uint16_t requestedPort, std::uint16_t port);
    ~ScopedHostOverride();
    ScopedHostOverride(const ScopedHostOverride&) = delete;
    ScopedHostOverride& operator=(const ScopedHostOverride&) = delete;

  private:
    std::string hostName;
    std::uint16_t requestedPort;
};

}  // namespace bw
