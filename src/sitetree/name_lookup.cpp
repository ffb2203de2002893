#include "sitetree/name_lookup.h"

#include <memory>
#include <new>
#include <utility>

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
    table_ = Table();
    slotCount_ = 0;
    used_ = 0;
    hashes_.Clear();
}

void NameLookup::Insert(std::uint32_t hash, std::uint32_t index) {
    hashes_.Reserve(index - 1);
    hashes_[index - 1] = hash;
    if (2 * (used_ + 1) > slotCount_) Grow();
    const std::size_t mask = slotCount_ - 1;
    std::size_t i = hash & mask;
    while (table_.entries[i].index != 0) i = (i + 1) & mask;
    table_.entries[i] = {hash, index};
    ++used_;
}

NameLookup::Table NameLookup::NewTable(std::size_t count) {
    Table table;
    if (count * sizeof(Slot) >= HUGE_PAGE_BYTES) {
        if (!table.huge.Allocate(count * sizeof(Slot))) throw std::bad_alloc();
        table.entries = static_cast<Slot*>(table.huge.data());
        std::uninitialized_value_construct_n(table.entries, count);
    } else {
        table.heap = std::make_unique<Slot[]>(count);
        table.entries = table.heap.get();
    }
    return table;
}

void NameLookup::Grow() {
    const std::size_t oldCount = slotCount_;
    Table old = std::move(table_);
    const std::size_t count = oldCount == 0 ? 256 : 2 * oldCount;
    table_ = NewTable(count);
    slotCount_ = count;
    const std::size_t mask = slotCount_ - 1;
    for (std::size_t s = 0; s < oldCount; ++s) {
        const Slot& slot = old.entries[s];
        if (slot.index == 0) continue;
        std::size_t i = slot.hash & mask;
        while (table_.entries[i].index != 0) i = (i + 1) & mask;
        table_.entries[i] = slot;
    }
}

}  // namespace bw
