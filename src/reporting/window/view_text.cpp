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
    const std::size_t lastBreak = text.find_last_of(u"\r\n");
    return lastBreak == std::u16string_view::npos ? text.size() : text.size() - lastBreak - 1;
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
