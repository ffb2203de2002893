#include "sitetree/name_lookup.h"

#include <bit>
#include <cstring>

namespace bw {
namespace {

// Lower letters (bits 4 to 7 of 0x60, 0x70, 0xE0, 0xF0) fold onto upper ones, as in
// CompareNames: exactly the units whose bits 5 and 6 are both set lose bit 5.
char16_t Fold(char16_t unit) { return (unit & 0x60) == 0x60 ? unit - 0x20 : unit; }

// Fold applied to each of the four units of a word at once. A unit that loses bit 5 has
// it set, so nothing borrows from the unit above.
std::uint64_t FoldUnits(std::uint64_t units) {
    const std::uint64_t bothSet = units & (units << 1) & 0x0040'0040'0040'0040ULL;
    return units - (bothSet >> 1);
}

}  // namespace

std::uint32_t NameLookup::Hash(std::uint32_t parentHash, bool isPage, std::u16string_view name) {
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    std::uint64_t h =
        0xCBF29CE484222325ULL ^ (static_cast<std::uint64_t>(parentHash) << 1) ^ (isPage ? 1U : 0U);
    // Four units a step, then the rest one by one.
    std::size_t i = 0;
    for (; i + 4 <= name.size(); i += 4) {
        std::uint64_t units;
        std::memcpy(&units, name.data() + i, sizeof units);
        h = (std::rotl(h, 23) ^ FoldUnits(units)) * MULTIPLIER;
    }
    for (; i < name.size(); ++i) h = (std::rotl(h, 23) ^ Fold(name[i])) * MULTIPLIER;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

void NameLookup::Clear() {
    slots_ = std::vector<Slot>();
    used_ = 0;
    hashes_.Clear();
}

void NameLookup::Insert(std::uint32_t hash, std::uint32_t index) {
    hashes_.Reserve(index - 1);
    hashes_[index - 1] = hash;
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].index != 0) i = (i + 1) & mask;
    slots_[i] = {hash, index};
    ++used_;
}

void NameLookup::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_ = std::vector<Slot>(old.empty() ? 256 : 2 * old.size());
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.index == 0) continue;
        std::size_t i = slot.hash & mask;
        while (slots_[i].index != 0) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace bw
