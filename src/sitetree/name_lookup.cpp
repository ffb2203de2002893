#include "sitetree/name_lookup.h"

namespace bw {
namespace {

// Lower letters (bits 4 to 7 of 0x60, 0x70, 0xE0, 0xF0) fold onto upper ones, as in
// CompareNames.
char16_t Fold(char16_t unit) {
    switch (unit & 0xF0) {
        case 0x60:
        case 0x70:
        case 0xE0:
        case 0xF0:
            return static_cast<char16_t>(unit - 32);
        default:
            return unit;
    }
}

}  // namespace

std::uint32_t NameLookup::Hash(std::uint32_t parentHash, bool isPage, std::u16string_view name) {
    std::uint64_t h =
        0xCBF29CE484222325ULL ^ (static_cast<std::uint64_t>(parentHash) << 1) ^ (isPage ? 1U : 0U);
    for (const char16_t unit : name) h = (h ^ Fold(unit)) * 0x100000001B3ULL;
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
