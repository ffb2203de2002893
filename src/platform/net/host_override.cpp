#include "platform/net/host_override.h"

#include <map>
#include <mutex>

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

struct OverrideTable {
    std::mutex mutex;
    std::map<std::string, std::uint16_t, std::less<>> ports;
};

OverrideTable& Table() {
    static OverrideTable table;
    return table;
}

}  // namespace

void SetHostOverride(std::string_view hostName, std::uint16_t port) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.ports[LowerAscii(hostName)] = port;
}

void RemoveHostOverride(std::string_view hostName) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.ports.erase(LowerAscii(hostName));
}

bool LookupHostOverride(std::string_view hostName, std::string& outAddress,
                        std::uint16_t& outPort) {
    OverrideTable& table = Table();
    std::lock_guard lock(table.mutex);
    const auto found = table.ports.find(LowerAscii(hostName));
    if (found == table.ports.end()) {
        return false;
    }
    outAddress = "127.0.0.1";
    outPort = found->second;
    return true;
}

ScopedHostOverride::ScopedHostOverride(std::string_view hostName, std::uint16_t port)
    : hostName(hostName) {
    SetHostOverride(hostName, port);
}

ScopedHostOverride::~ScopedHostOverride() { RemoveHostOverride(hostName); }

}  // namespace bw
