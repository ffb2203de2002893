#include "reporting/format_duration.h"

namespace bw {
namespace {

constexpr std::uint64_t MS_PER_SECOND = 1000;
constexpr std::uint64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;
constexpr std::uint64_t MS_PER_HOUR = 60 * MS_PER_MINUTE;
constexpr std::uint64_t MS_PER_DAY = 24 * MS_PER_HOUR;

// Appends value in decimal, zero-padded to at least `digits` digits.
void AppendPadded(std::u16string& text, std::uint64_t value, std::size_t digits) {
    char16_t reversed[24];
    std::size_t length = 0;
    do {
        reversed[length++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (; length < digits; ++length) {
        reversed[length] = u'0';
    }
    while (length > 0) {
        text += reversed[--length];
    }
}

}  // namespace

std::u16string FormatDuration(std::uint64_t milliseconds) {
    std::u16string text;
    AppendPadded(text, milliseconds / MS_PER_DAY, 2);
    text += u'.';
    milliseconds %= MS_PER_DAY;
    AppendPadded(text, milliseconds / MS_PER_HOUR, 2);
    text += u':';
    milliseconds %= MS_PER_HOUR;
    AppendPadded(text, milliseconds / MS_PER_MINUTE, 2);
    text += u':';
    milliseconds %= MS_PER_MINUTE;
    AppendPadded(text, milliseconds / MS_PER_SECOND, 2);
    text += u':';
    AppendPadded(text, milliseconds % MS_PER_SECOND, 4);
    return text;
}

}  // namespace bw
