#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sitetree/tree_types.h"

// The texts of the values in a site-map file, appended as UTF-8.
namespace bw {

// "always" ... "never"; empty for NOT_SET and any value outside the scale.
std::string_view ChangeFrequencyWord(ChangeFrequency frequency);

// Percent p := priority x 100 rounded: "1.00" for 100, otherwise "0." and p in two digits.
void AppendPriority(std::string& out, float priority);

// "YYYY-MM-DD", each part zero-padded.
void AppendDate(std::string& out, std::uint16_t year, std::uint8_t month, std::uint8_t day);

// The UTF-8 form of text with &, ', ", > and < written as entities.
void AppendEscaped(std::string& out, std::u16string_view text);

}  // namespace bw
