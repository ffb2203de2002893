#include "platform/internet/number_text.h"

#include <algorithm>

namespace bw {
namespace {

bool DigitValue(char c, std::uint32_t& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
        value = static_cast<std::uint32_t>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
        value = static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
        return false;
    }
    return true;
}

template <typename Number>
bool ParseNumberIn(std::string_view text, std::size_t maxLength, Number& result) {
    result = 0;
    if (text.size() > maxLength) {
        return false;
    }
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t digit = 0;
        if (!DigitValue(text[i], digit)) {
            return false;
        }
        // 10^32 is a multiple of 2^32, so every higher weight wraps to 0 as well.
        const std::size_t exponent = std::min<std::size_t>(n - 1 - i, 32);
        const std::uint32_t weight = PowerOfTen(static_cast<std::uint8_t>(exponent));
        result = static_cast<Number>(result + static_cast<Number>(digit * weight));
    }
    return true;
}

}  // namespace

std::uint32_t PowerOfTen(std::uint8_t count) {
    std::uint32_t power = 1;
    for (std::uint8_t i = 0; i < count; ++i) {
        power *= 10u;
    }
    return power;
}

bool ParseNumber(std::string_view text, std::size_t maxLength, std::uint32_t& result) {
    return ParseNumberIn(text, maxLength, result);
}

bool ParseNumber(std::string_view text, std::size_t maxLength, std::uint16_t& result) {
    return ParseNumberIn(text, maxLength, result);
}

}  // namespace bw
