#include "content/text_search.h"

namespace bw {
namespace {

bool InFoldRange(unsigned char byte) { return byte >= 0x40 && byte <= 0x7F; }

}  // namespace

bool BytesMatchNoCase(char textByte, char patternByte) {
    const auto x = static_cast<unsigned char>(textByte);
    const auto y = static_cast<unsigned char>(patternByte);
    if (x == y) {
        return true;
    }
    if (!InFoldRange(x) || !InFoldRange(y)) {
        return false;
    }
    return y <= 0x5F ? x == y + 0x20 : x == y - 0x20;
}

bool StartsWithNoCase(std::string_view text, std::string_view pattern) {
    if (pattern.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (!BytesMatchNoCase(text[i], pattern[i])) {
            return false;
        }
    }
    return true;
}

bool FindNoCase(std::string_view text, std::string_view pattern, std::size_t& position) {
    if (text.empty() || pattern.empty() || pattern.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        if (StartsWithNoCase(text.substr(i), pattern)) {
            position = i;
            return true;
        }
    }
    return false;
}

}  // namespace bw
