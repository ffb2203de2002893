#include "reporting/format_duration.h"

namespace bw {
namespace {

constexpr std::uint64_t SECONDS_PER_MINUTE = 60;
constexpr std::uint64_t SECONDS_PER_HOUR = 60 * SECONDS_PER_MINUTE;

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
    const std::uint64_t seconds = milliseconds / 1000;
    std::u16string text;
    AppendPadded(text, seconds / SECONDS_PER_HOUR, 1);
    text += u':';
    AppendPadded(text, seconds % SECONDS_PER_HOUR / SECONDS_PER_MINUTE, 2);
    text += u':';
    AppendPadded(text, seconds % SECONDS_PER_MINUTE, 2);
    return text;
}

}  // namespace bw
