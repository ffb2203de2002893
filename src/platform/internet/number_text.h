#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bw {

// 10 to the power count, computed in 32 bits (wrapping); PowerOfTen(0) is 1.
[[nodiscard]] std::uint32_t PowerOfTen(std::uint8_t count);

// Reads text as a number: the character at 0-based position i of a text of length n adds its
// digit value times 10^(n - 1 - i), wrapping in the result's width. '0'..'9' are 0..9, and
// 'A'..'F' / 'a'..'f' are 10..15 weighted by the same powers of ten ("1A" reads as 20).
// True when every character was read (an empty text gives 0). False when the text is longer
// than maxLength (result 0) or at the first other character, result keeping the characters
// before it at their full weight ("12x" leaves 120).
[[nodiscard]] bool ParseNumber(std::string_view text, std::size_t maxLength, std::uint32_t& result);
[[nodiscard]] bool ParseNumber(std::string_view text, std::size_t maxLength, std::uint16_t& result);

}  // namespace bw
