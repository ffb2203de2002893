#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// ASCII letters in lower case; every other unit as it is.
inline char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

inline bool IsAsciiLetter(char16_t c) { return LowerAscii(c) >= u'a' && LowerAscii(c) <= u'z'; }

// Tab, line feed, form feed, carriage return and space: what separates the parts of markup
// and what surrounds an address in it.
inline bool IsAsciiWhitespace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

inline std::u16string_view TrimAsciiWhitespace(std::u16string_view text) {
    while (!text.empty() && IsAsciiWhitespace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiWhitespace(text.back())) text.remove_suffix(1);
    return text;
}

// text equals word (lower-case ASCII) without regard to ASCII letter case.
inline bool EqualsLowerAscii(std::u16string_view text, std::u16string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace bw
