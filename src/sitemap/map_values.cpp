#include "sitemap/map_values.h"

#include <array>
#include <cmath>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

void AppendPadded(std::string& out, unsigned value, std::size_t digits) {
    char reversed[12];
    std::size_t length = 0;
    do {
        reversed[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (; length < digits; ++length) {
        reversed[length] = '0';
    }
    while (length > 0) {
        out += reversed[--length];
    }
}

std::string_view EntityFor(char16_t character) {
    switch (character) {
        case u'&':
            return "&amp;";
        case u'\'':
            return "&apos;";
        case u'"':
            return "&quot;";
        case u'>':
            return "&gt;";
        case u'<':
            return "&lt;";
        default:
            return {};
    }
}

}  // namespace

std::string_view ChangeFrequencyWord(ChangeFrequency frequency) {
    static constexpr std::array<std::string_view, 8> WORDS{"",       "always",  "hourly", "daily",
                                                           "weekly", "monthly", "yearly", "never"};
    const auto value = static_cast<std::size_t>(frequency);
    return value < WORDS.size() ? WORDS[value] : std::string_view{};
}

void AppendPriority(std::string& out, float priority) {
    const long percent = std::lround(static_cast<double>(priority) * 100.0);
    if (percent == 100) {
        out += "1.00";
        return;
    }
    out += "0.";
    AppendPadded(out, static_cast<unsigned>(percent < 0 ? 0 : percent), 2);
}

void AppendDate(std::string& out, std::uint16_t year, std::uint8_t month, std::uint8_t day) {
    AppendPadded(out, year, 4);
    out += '-';
    AppendPadded(out, month, 2);
    out += '-';
    AppendPadded(out, day, 2);
}

void AppendEscaped(std::string& out, std::u16string_view text) {
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const std::string_view entity = EntityFor(text[at]);
        if (entity.empty()) {
            continue;
        }
        AppendUtf16AsUtf8(text.substr(runStart, at - runStart), out);
        out += entity;
        runStart = at + 1;
    }
    AppendUtf16AsUtf8(text.substr(runStart), out);
}

}  // namespace bw
