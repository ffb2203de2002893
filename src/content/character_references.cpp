#include "content/character_references.h"

#include <algorithm>

#include "platform/codepage/code_page.h"
#include "platform/codepage/utf8.h"

namespace bw {
namespace {

using namespace std::string_view_literals;

constexpr char16_t REPLACEMENT_CHARACTER = 0xFFFD;
// Numbers are read up to here: anything larger is as invalid as this.
constexpr char32_t BEYOND_UNICODE = 0x110000;

struct NamedReference {
    std::u16string_view name;  // as it follows the '&'
    char16_t character;
    bool legacy;  // also read without its ';'
};

// None of the names begins another, so the first that matches is the one.
constexpr NamedReference NAMED_REFERENCES[] = {
    {u"amp"sv, u'&', true},  {u"lt"sv, u'<', true},     {u"gt"sv, u'>', true},
    {u"quot"sv, u'"', true}, {u"apos"sv, u'\'', false}, {u"AMP"sv, u'&', true},
    {u"LT"sv, u'<', true},   {u"GT"sv, u'>', true},     {u"QUOT"sv, u'"', true},
};

bool IsAsciiAlphanumeric(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (!hex) return -1;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Numbers 0x80..0x9F name the characters windows-1252 gives those bytes, where it gives one.
char32_t ControlAsWindows1252(char32_t number) {
    const char byte = static_cast<char>(number);
    std::u16string mapped;
    if (ConvertFromCodePage(CODE_PAGE_WINDOWS_1252, std::string_view(&byte, 1), mapped) &&
        mapped.size() == 1 && mapped[0] != REPLACEMENT_CHARACTER) {
        return mapped[0];
    }
    return number;
}

char32_t CharacterOfNumber(char32_t number) {
    if (number == 0 || number >= BEYOND_UNICODE || (number >= 0xD800 && number <= 0xDFFF)) {
        return REPLACEMENT_CHARACTER;
    }
    if (number >= 0x80 && number <= 0x9F) return ControlAsWindows1252(number);
    return number;
}

// reference: what follows the '&', a '#' first. Success: the character appended, length the
// units read.
bool DecodeNumeric(std::u16string_view reference, std::u16string& out, std::size_t& length) {
    const bool hex = reference.size() > 1 && (reference[1] == u'x' || reference[1] == u'X');
    const std::size_t digitsStart = hex ? 2 : 1;
    std::size_t at = digitsStart;
    char32_t number = 0;
    for (; at < reference.size(); ++at) {
        const int digit = DigitValue(reference[at], hex);
        if (digit < 0) break;
        number = std::min<char32_t>(number * (hex ? 16 : 10) + static_cast<char32_t>(digit),
                                    BEYOND_UNICODE);
    }
    if (at == digitsStart) return false;
    if (at < reference.size() && reference[at] == u';') ++at;
    AppendCodePointAsUtf16(CharacterOfNumber(number), out);
    length = at;
    return true;
}

// reference: what follows the '&'. Success: the character appended, length the units read.
bool DecodeNamed(std::u16string_view reference, std::u16string& out, std::size_t& length) {
    for (const NamedReference& named : NAMED_REFERENCES) {
        if (!reference.starts_with(named.name)) continue;
        const std::u16string_view after = reference.substr(named.name.size());
        if (!after.empty() && after[0] == u';') {
            length = named.name.size() + 1;
        } else if (!named.legacy ||
                   (!after.empty() && (IsAsciiAlphanumeric(after[0]) || after[0] == u'='))) {
            return false;
        } else {
            length = named.name.size();
        }
        out += named.character;
        return true;
    }
    return false;
}

}  // namespace

void AppendDecodedAttributeValue(std::u16string_view value, std::u16string& out) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t ampersand = value.find(u'&', at);
        if (ampersand == std::u16string_view::npos) break;
        out.append(value.substr(at, ampersand - at));
        const std::u16string_view reference = value.substr(ampersand + 1);
        std::size_t length = 0;
        const bool decoded = reference.starts_with(u'#') ? DecodeNumeric(reference, out, length)
                                                         : DecodeNamed(reference, out, length);
        if (!decoded) out += u'&';
        at = ampersand + 1 + length;
    }
    out.append(value.substr(at));
}

}  // namespace bw
