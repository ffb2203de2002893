#pragma once

#include <cstddef>
#include <string_view>

namespace bw {

// Byte comparison that ignores ASCII letter case: x matches y when they are equal, or when both
// lie in 0x40..0x7F and differ by exactly 0x20 in the direction that folds 0x40..0x5F onto
// 0x60..0x7F (so '@' pairs with '`' and '[' with '{' as well). Bytes 0x80 and above match only
// themselves.
[[nodiscard]] bool BytesMatchNoCase(char textByte, char patternByte);

// True when text begins with pattern under BytesMatchNoCase.
[[nodiscard]] bool StartsWithNoCase(std::string_view text, std::string_view pattern);

// Finds the first position (0-based) at which pattern occurs in text under BytesMatchNoCase.
// False (position untouched) for an empty text or pattern, a pattern longer than the text, or
// no match.
[[nodiscard]] bool FindNoCase(std::string_view text, std::string_view pattern,
                              std::size_t& position);

}  // namespace bw
