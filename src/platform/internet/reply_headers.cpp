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

// The value of line when its name is name.
bool ValueOf(std::string_view line, std::string_view name, std::string_view& value) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsNoCase(line.substr(0, colon), name)) {
        return false;
    }
    value = TrimBlanks(line.substr(colon + 1));
    return true;
}

}  // namespace

bool ReplyHeaders::Find(std::string_view name, std::string& value) const {
    for (const std::string& line : lines) {
        std::string_view found;
        if (ValueOf(line, name, found)) {
            value = found;
            return true;
        }
    }
    return false;
}

std::vector<std::string> ReplyHeaders::FindAll(std::string_view name) const {
    std::vector<std::string> values;
    for (const std::string& line : lines) {
        std::string_view found;
        if (ValueOf(line, name, found) && !found.empty()) values.emplace_back(found);
    }
    return values;
}

}  // namespace bw
