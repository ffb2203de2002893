#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <sys/socket.h>

namespace bw {

// One address that a TCP connection may be tried on.
struct ResolvedAddress {
    sockaddr_storage address{};
    socklen_t length = 0;
    int family = 0;
};

// Resolves hostName (a name or a numeric IPv4/IPv6 address, without brackets or ":port") for a
// TCP connection to port, in the order the resolver gives. A name mapped by the host seam
// (host_override.h) resolves to 127.0.0.1 and the mapped port instead.
// True with at least one address; false (outAddresses empty) when the name does not resolve.
[[nodiscard]] bool ResolveTcpAddresses(std::string_view hostName, std::uint16_t port,
                                       std::vector<ResolvedAddress>& outAddresses);

}  // namespace bw
