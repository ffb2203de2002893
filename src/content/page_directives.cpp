#include "content/page_directives.h"

#include "content/ascii_text.h"

namespace bw {

void ReadRobotsDirectives(std::u16string_view words, PageDirectives& directives) {
    using namespace std::string_view_literals;
    const auto separates = [](char16_t c) { return c == u',' || IsAsciiWhitespace(c); };
    std::size_t at = 0;
    while (at < words.size()) {
        while (at < words.size() && separates(words[at])) ++at;
        const std::size_t start = at;
        while (at < words.size() && !separates(words[at])) ++at;
        const std::u16string_view word = words.substr(start, at - start);
        const bool none = EqualsLowerAscii(word, u"none"sv);
        if (none || EqualsLowerAscii(word, u"noindex"sv)) directives.noindex = true;
        if (none || EqualsLowerAscii(word, u"nofollow"sv)) directives.nofollow = true;
    }
}

}  // namespace bw
