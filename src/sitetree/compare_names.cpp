#include "sitetree/compare_names.h"

#include <algorithm>
#include <cstdint>

namespace bw {
namespace {

enum class UnitClass { OTHER, UPPER, LOWER };

UnitClass ClassOf(char16_t unit) {
    switch (unit & 0xF0) {
        case 0x40:
        case 0x50:
        case 0xC0:
        case 0xD0:
            return UnitClass::UPPER;
        case 0x60:
        case 0x70:
        case 0xE0:
        case 0xF0:
            return UnitClass::LOWER;
        default:
            return UnitClass::OTHER;
    }
}

// -1, 0 or 1 for one pair of units at the same position.
int CompareUnits(char16_t x, char16_t y) {
    const UnitClass cx = ClassOf(x);
    const UnitClass cy = ClassOf(y);
    const bool letterX = cx != UnitClass::OTHER;
    const bool letterY = cy != UnitClass::OTHER;
    if (letterX != letterY) return letterX ? 1 : -1;
    std::int32_t a = x;
    std::int32_t b = y;
    if (cx == UnitClass::UPPER && cy == UnitClass::LOWER) b -= 32;
    if (cx == UnitClass::LOWER && cy == UnitClass::UPPER) b += 32;
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const int r = CompareUnits(a[i], b[i]);
        if (r != 0) return r;
    }
    if (a.size() == b.size()) return 0;
    return a.size() > b.size() ? 1 : -1;
}

}  // namespace bw
