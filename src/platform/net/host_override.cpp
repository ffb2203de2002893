#include "platform/net/host_override.h"

#include <map>
#include <mutex>
#include <utility>

namespace bw {
namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Keyed by the lower-case name and the requested port (0: every port).
struct OverrideTable {
    std::mutex mutex;
    std::map<std::pair<std::string, std::uint16_t>, std::uint16_t> ports;
};

OverrideTable& Table() {
    static OverrideTable table;
    return table;
}

}  // namespace

void SetHostOverride(std::string_view hostName, std::uint16_t port) {
    SetHostOverride(hostName, 0, port);
}

void SetHostOverride(std::string_view hostName, std::uint16_t requestedPort, std::uint16_t port) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.ports[{LowerAscii(hostName), requestedPort}] = port;
}

void RemoveHostOverride(std::string_view hostName, std::uint16_t requestedPort) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.ports.erase({LowerAscii(hostName), requestedPort});
}

bool LookupHostOverride(std::string_view hostName, std::uint16_t requestedPort,
                        std::string& outAddress, std::uint16_t& outPort) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::string name = LowerAscii(hostName);
    auto found = table.ports.find({name, requestedPort});
    if (found == table.ports.end()) found = table.ports.find({name, 0});
    if (found == table.ports.end()) {
        return false;
    }
    outAddress = "127.0.0.1";
    outPort = found->second;
    return true;
}

ScopedHostOverride::ScopedHostOverride(std::string_view hostName, std::uint16_t port)
    : ScopedHostOverride(hostName, 0, port) {}

ScopedHostOverride::ScopedHostOverride(std::string_view hostName, std::uint16_t requestedPort,
                                       std::uint16_t port)
    : hostName(hostName), requestedPort(requestedPort) {
    SetHostOverride(hostName, requestedPort, port);
}

ScopedHostOverride::~ScopedHostOverride() { RemoveHostOverride(hostName, requestedPort); }

}  // namespace bw
