#include "httpcrawl/header_value.h"

#include "content/text_search.h"

namespace bw {

bool ReadHeaderValue(std::string_view text, std::size_t start, std::string& value,
                     std::size_t& endPosition) {
    value.clear();
    if (start == 0 || start > text.size()) {
        return false;
    }
    bool taken = false;
    for (std::size_t i = start - 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (taken) {
                endPosition = i + 1;
                return true;
            }
            continue;
        }
        if (c == ' ' && !taken) {
            continue;
        }
        taken = true;
        if (value.size() < MAX_HEADER_VALUE_BYTES) {
            value.push_back(c);
        }
    }
    value.clear();
    return false;
}

bool FindHeaderValue(std::string_view headerBlock, std::string_view name, std::string& value) {
    value.clear();
    if (name.empty()) {
        return false;
    }
    std::size_t lineStart = 0;
    while (lineStart < headerBlock.size()) {
        const std::size_t lineFeed = headerBlock.find('\n', lineStart);
        const std::size_t lineEnd =
            lineFeed == std::string_view::npos ? headerBlock.size() : lineFeed + 1;
        const std::string_view line = headerBlock.substr(lineStart, lineEnd - lineStart);
        if (StartsWithNoCase(line, name)) {
            std::size_t endPosition = 0;
            return ReadHeaderValue(line, name.size() + 1, value, endPosition);
        }
        lineStart = lineEnd;
    }
    return false;
}

}  // namespace bw
