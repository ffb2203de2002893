#include "httpcrawl/chunked_body.h"

#include <cstdint>

namespace bw {
namespace {

bool HexValue(char c, std::uint64_t& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint64_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint64_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<std::uint64_t>(c - 'a' + 10);
    } else {
        return false;
    }
    return true;
}

// Reads the size line at the front of text and removes it. False when it is not one.
bool TakeChunkSize(std::string_view& text, std::uint64_t& size) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed == std::string_view::npos) {
        return false;
    }
    std::string_view line = text.substr(0, lineFeed);
    text.remove_prefix(lineFeed + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    line = line.substr(0, line.find(';'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    if (line.empty() || line.size() > 15) {
        return false;
    }
    size = 0;
    for (const char c : line) {
        std::uint64_t digit = 0;
        if (!HexValue(c, digit)) {
            return false;
        }
        size = size * 16 + digit;
    }
    return true;
}

// Removes the line end that follows a chunk's data. False when there is none.
bool TakeLineEnd(std::string_view& text) {
    if (text.starts_with("\r\n")) {
        text.remove_prefix(2);
        return true;
    }
    if (text.starts_with('\n')) {
        text.remove_prefix(1);
        return true;
    }
    return false;
}

}  // namespace

bool DecodeChunkedBody(std::string_view encoded, std::string& decoded) {
    decoded.clear();
    std::string_view rest = encoded;
    for (;;) {
        std::uint64_t size = 0;
        if (!TakeChunkSize(rest, size)) {
            return false;
        }
        if (size == 0) {
            return true;
        }
        if (size > rest.size()) {
            decoded.append(rest);
            return false;
        }
        decoded.append(rest.substr(0, size));
        rest.remove_prefix(size);
        if (!TakeLineEnd(rest)) {
            return false;
        }
    }
}

}  // namespace bw
