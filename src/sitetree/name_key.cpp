#include "sitetree/name_key.h"

#include <algorithm>

namespace bw {
namespace {

// Ranks run below 0xC000; one more value marks the end of a name.
constexpr std::uint64_t RADIX = 0xC001;
constexpr std::size_t KEY_UNITS = 4;
constexpr std::uint64_t KIND_STEP = RADIX * RADIX * RADIX * RADIX;

}  // namespace

std::uint32_t UnitRank(char16_t unit) {
    // Letters are the units with bit 0x40 set (bits 4 to 7 of 0x40, 0x50, 0xC0, 0xD0 for
    // upper, 0x60, 0x70, 0xE0, 0xF0 for lower); they sort above every other unit, a lower
    // letter (bit 0x20 set) as its upper one. Dropping the bits that are fixed within each
    // group packs the ranks densely.
    const std::uint32_t u = unit;
    if (u & 0x40) {
        const std::uint32_t upper = u & ~0x20U;
        return 0x8000 | ((upper >> 7) << 5) | (upper & 0x1F);
    }
    return ((u >> 7) << 6) | (u & 0x3F);
}

std::size_t SharedPrefix(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && (a[i] == b[i] || UnitRank(a[i]) == UnitRank(b[i]))) ++i;
    return i;
}

std::uint64_t NameKey(bool isPage, std::u16string_view name, std::size_t skip) {
    std::uint64_t key = isPage ? 1 : 0;
    for (std::size_t i = skip; i < skip + KEY_UNITS; ++i)
        key = key * RADIX + (i < name.size() ? UnitRank(name[i]) + 1 : 0);
    return key;
}

std::uint64_t MinNameKey(bool isPage) { return isPage ? KIND_STEP : 0; }

std::uint64_t MaxNameKey(bool isPage) { return (isPage ? 2 : 1) * KIND_STEP - 1; }

}  // namespace bw
