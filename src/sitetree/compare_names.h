#pragma once

#include <string_view>

namespace bw {

// Orders two item names code unit by code unit. A unit is a letter by its bits 4 to 7
// (0x40, 0x50, 0xC0, 0xD0 upper; 0x60, 0x70, 0xE0, 0xF0 lower, whatever the high byte);
// upper and lower letters compare 32 apart, so ASCII letters compare without regard to
// case; every letter is greater than every non-letter. When all compared units are equal
// the longer name is greater. Answers -1, 0 or 1. A total preorder, so it can key a sort.
int CompareNames(std::u16string_view a, std::u16string_view b);

}  // namespace bw
