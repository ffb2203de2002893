#include "httpcrawl/http_request.h"

#include <algorithm>

namespace bw {
namespace {

bool IsControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), IsControlByte);
}

}  // namespace

bool BuildGetRequest(std::string_view host, std::string_view path, std::string& request) {
    request.clear();
    if (host.empty() || path.empty() || host.size() + path.size() > MAX_HOST_AND_PATH_BYTES ||
        HasControlByte(host) || HasControlByte(path) || host.find(' ') != std::string_view::npos) {
        return false;
    }
    request.reserve(44 + host.size() + path.size());
    request.append("GET ").append(path).append(" HTTP/1.1\r\nHost: ").append(host);
    request.append("\r\nConnection: close\r\n\r\n");
    return true;
}

}  // namespace bw
