#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// The host seam: a process-wide table that sends connections for a host name to 127.0.0.1 and
// a port chosen by a test, whatever port the caller asked for. Names match without regard to
// ASCII letter case. Every libcurl transfer of the program consults it through
// LookupHostOverride (CURLOPT_CONNECT_TO). Thread-safe.

// Maps hostName (without any ":port") to 127.0.0.1:port, replacing an earlier mapping.
void SetHostOverride(std::string_view hostName, std::uint16_t port);

// Removes the mapping of hostName, if any.
void RemoveHostOverride(std::string_view hostName);

// True when hostName is mapped: outAddress := "127.0.0.1", outPort := the mapped port.
// False (outputs untouched) otherwise.
[[nodiscard]] bool LookupHostOverride(std::string_view hostName, std::string& outAddress,
                                      std::uint16_t& outPort);

// Maps hostName for the lifetime of this object (tests).
class ScopedHostOverride {
  public:
    ScopedHostOverride(std::string_view hostName, std::uint16_t port);
    ~ScopedHostOverride();
    ScopedHostOverride(const ScopedHostOverride&) = delete;
    ScopedHostOverride& operator=(const ScopedHostOverride&) = delete;

  private:
    std::string hostName;
};

}  // namespace bw
