#include "platform/net/name_resolution.h"

#include <cstring>
#include <memory>
#include <string>

#include <netdb.h>

#include "platform/net/host_override.h"

namespace bw {
namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

bool ResolveTcpAddresses(std::string_view hostName, std::uint16_t port,
                         std::vector<ResolvedAddress>& outAddresses) {
    outAddresses.clear();
    std::string name(hostName);
    if (name.empty() || name.find('\0') != std::string::npos) {
        return false;
    }
    std::string overrideAddress;
    std::uint16_t overridePort = 0;
    if (LookupHostOverride(hostName, overrideAddress, overridePort)) {
        name = overrideAddress;
        port = overridePort;
    }

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* rawList = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(name.c_str(), service.c_str(), &hints, &rawList) != 0) {
        return false;
    }
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(rawList);
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) {
            continue;
        }
        ResolvedAddress resolved;
        std::memcpy(&resolved.address, entry->ai_addr, entry->ai_addrlen);
        resolved.length = entry->ai_addrlen;
        resolved.family = entry->ai_family;
        outAddresses.push_back(resolved);
    }
    return !outAddresses.empty();
}

}  // namespace bw
