#include "httpcrawl/host_port.h"

namespace bw {
namespace {

bool ParsePort(std::string_view text, std::uint16_t& port) {
    if (text.empty()) {
        port = HTTP_DEFAULT_PORT;
        return true;
    }
    if (text.size() > 5) {
        return false;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) {
        return false;
    }
    port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace

bool SplitHostPort(std::string_view host, std::string& outName, std::uint16_t& outPort) {
    std::string_view name = host;
    std::string_view port;
    bool hasPort = false;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        name = host.substr(1, close - 1);
        const std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                return false;
            }
            port = after.substr(1);
            hasPort = true;
        }
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string_view::npos) {
        name = host.substr(0, colon);
        port = host.substr(colon + 1);
        hasPort = true;
    }
    std::uint16_t value = HTTP_DEFAULT_PORT;
    if (name.empty() || (hasPort && !ParsePort(port, value))) {
        return false;
    }
    outName = std::string(name);
    outPort = value;
    return true;
}

}  // namespace bw
