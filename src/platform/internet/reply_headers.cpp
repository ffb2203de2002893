#include "platform/internet/reply_headers.h"

namespace bw {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool ReplyHeaders::Find(std::string_view name, std::string& value) const {
    for (const std::string& line : lines) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos &&
            EqualsNoCase(std::string_view(line).substr(0, colon), name)) {
            value = TrimBlanks(std::string_view(line).substr(colon + 1));
            return true;
        }
    }
    return false;
}

}  // namespace bw
