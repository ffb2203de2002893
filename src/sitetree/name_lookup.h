#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sitetree/chunked_array.h"

namespace bw {

// Finds a child by parent, kind and name (names equal under CompareNames match) in
// expected O(1): an open-addressing table of item indexes tagged with their hash. The
// caller confirms a candidate, since different names can share a hash.
//
// An item's hash chains its parent's hash with its own kind and name, so the hashes of
// every level of an address follow from its text alone, before any item is read: a
// filing can ask for all the table lines it will search at once.
class NameLookup {
  public:
    // The hash of a child named `name` of kind page or branch under a parent whose hash is
    // `parentHash` (0 for the SITE item itself), equal for names that CompareNames ranks
    // equal under parents of equal hashes.
    static std::uint32_t Hash(std::uint32_t parentHash, bool isPage, std::u16string_view name);

    void Clear();
    // Stores item `index` with `hash`; items are stored in index order, from 1.
    void Insert(std::uint32_t hash, std::uint32_t index);
    // The hash item `index` was stored with.
    std::uint32_t HashOf(std::uint32_t index) const { return hashes_[index - 1]; }
    // Asks for the table line where a search for `hash` starts to be fetched ahead of use.
    void Prefetch(std::uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[hash & (slots_.size() - 1)]);
    }
    // The first item stored with `hash`, unconfirmed; 0 when none.
    std::uint32_t FirstCandidate(std::uint32_t hash) const {
        return Find(hash, [](std::uint32_t) { return true; });
    }
    // Calls matches(index) for each item stored with `hash` until it answers true; answers
    // that index, or 0.
    template <typename Matches>
    std::uint32_t Find(std::uint32_t hash, Matches matches) const {
        if (slots_.empty()) return 0;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.index == 0) return 0;
            if (slot.hash == hash && matches(slot.index)) return slot.index;
        }
    }

  private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;  // 0 = empty
    };
    void Grow();

    std::vector<Slot> slots_;  // a power of two, at most half full
    std::size_t used_ = 0;
    ChunkedArray<std::uint32_t, 4096> hashes_;  // by index - 1
};

}  // namespace bw
