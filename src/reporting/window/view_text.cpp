#include "reporting/window/view_text.h"

namespace bw {
namespace {

bool IsLineBreakPair(std::u16string_view text, std::size_t lineFeed) {
    return lineFeed > 0 && text[lineFeed] == u'\n' && text[lineFeed - 1] == u'\r';
}

}  // namespace

std::size_t ViewLength(std::u16string_view text) {
    // Counted without a branch, so that the compiler can scan many units at a time: the
    // panel measures every entry it is given.
    std::size_t pairs = 0;
    for (std::size_t index = 1; index < text.size(); ++index) {
        pairs += static_cast<std::size_t>((text[index] == u'\n') & (text[index - 1] == u'\r'));
    }
    return text.size() - pairs;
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
