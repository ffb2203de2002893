#include "content/logged_line.h"

#include "content/utf8_text.h"

namespace bw {

std::u16string LoggedLine(std::u16string_view text, std::size_t maxLength) {
    constexpr char16_t HEX[] = u"0123456789ABCDEF";
    constexpr std::size_t ESCAPE_LENGTH = 4;
    std::u16string logged;
    for (const char16_t c : text.substr(0, text.find_first_of(u"\r\n"))) {
        const bool control = c < 0x20 || c == 0x7F;
        if (logged.size() + (control ? ESCAPE_LENGTH : 1) > maxLength) break;
        if (control) {
            logged += u"\\x";
            logged += HEX[c >> 4];
            logged += HEX[c & 0x0F];
        } else {
            logged += c;
        }
    }
    return logged;
}

std::u16string LoggedLine(std::string_view utf8, std::size_t maxLength) {
    // Enough of the text for the line: no character takes fewer than one byte.
    return LoggedLine(Utf8ToWide(utf8.substr(0, utf8.find_first_of("\r\n")).substr(0, maxLength)),
                      maxLength);
}

}  // namespace bw
