#include "reporting/window/view_text.h"

namespace bw {
namespace {

bool IsLineBreakPair(std::u16string_view text, std::size_t lineFeed) {
    return lineFeed > 0 && text[lineFeed] == u'\n' && text[lineFeed - 1] == u'\r';
}

}  // namespace

std::size_t ViewLength(std::u16string_view text) {
    std::size_t length = text.size();
    for (std::size_t index = 1; index < text.size(); ++index) {
        if (IsLineBreakPair(text, index)) {
            --length;
        }
    }
    return length;
}

std::size_t LastLineLength(std::u16string_view text) {
    // A plain backward scan: the set search costs a call per unit of every entry.
    std::size_t lineStart = text.size();
    while (lineStart > 0 && text[lineStart - 1] != u'\r' && text[lineStart - 1] != u'\n') {
        --lineStart;
    }
    return text.size() - lineStart;
}

std::u16string_view ViewTail(std::u16string_view text, std::size_t limit) {
    std::size_t start = text.size();
    std::size_t length = 0;
    while (start > 0 && length < limit) {
        start -= IsLineBreakPair(text, start - 1) ? 2 : 1;
        ++length;
    }
    return text.substr(start);
}

}  // namespace bw
