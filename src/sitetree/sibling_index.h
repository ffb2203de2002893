#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "sitetree/chunked_array.h"

namespace bw {

// Per item, what the walks ask of it. An item's own flags are set by the tree; the index
// keeps every sibling list as a B-tree of small blocks in sibling order whose entries carry
// the summary of what lies below them, so the first sibling with a property, and the place
// of a new name in a sorted list, are found by reading a few blocks, not the whole list.
namespace index_flag {
inline constexpr std::uint8_t IS_PAGE = 0x01;
// The item is, or holds below it, a page that NextUnvisitedPage would hand out.
inline constexpr std::uint8_t PENDING_VISIT = 0x02;
// NextMapPage, entering this item, would find a page in it.
inline constexpr std::uint8_t PENDING_MAP = 0x04;
// A page with visited 0 and inMap 1.
inline constexpr std::uint8_t MAP_ELIGIBLE = 0x08;
}  // namespace index_flag

// Summary of a run of siblings: IS_PAGE, PENDING_VISIT and MAP_ELIGIBLE when any sibling
// has them; PENDING_MAP when a sibling has it before the first page of the run.
namespace summary_flag {
inline constexpr std::uint8_t HAS_PAGE = index_flag::IS_PAGE;
inline constexpr std::uint8_t ANY_PENDING_VISIT = index_flag::PENDING_VISIT;
inline constexpr std::uint8_t PREFIX_PENDING_MAP = index_flag::PENDING_MAP;
inline constexpr std::uint8_t ANY_MAP_ELIGIBLE = index_flag::MAP_ELIGIBLE;
}  // namespace summary_flag

class SiblingIndex {
  public:
    void Clear();
    // Makes room for the entry of the item after the first `used` ones (all zero).
    void Append(std::uint32_t used);

    // Links item x, whose own flags and name are set, into the sibling order of `parent`
    // directly after `after` (0 = first).
    void InsertAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t x);
    // Replaces the sibling order of `parent` by `children`, whose own flags are set.
    void Rebuild(std::uint32_t parent, const std::vector<std::uint32_t>& children);

    std::uint8_t own(std::uint32_t x) const { return Slot(x).own; }
    // Asks for x's entry to be fetched ahead of use.
    void Prefetch(std::uint32_t x) const { __builtin_prefetch(&Slot(x)); }
    // Names of at most SHORT_NAME_UNITS units are kept in the item's own entry, so that a
    // lookup confirming a candidate reads one cache line.
    static constexpr std::size_t SHORT_NAME_UNITS = 15;
    // Copies a short name into x's entry and answers the copy, which stays valid until
    // Clear; answers an empty view for a longer name, which goes to SetName instead.
    std::u16string_view KeepShortName(std::uint32_t x, std::u16string_view name) {
        if (name.size() > SHORT_NAME_UNITS) return {};
        ItemSlot& slot = Slot(x);
        std::copy(name.begin(), name.end(), slot.shortName);
        slot.nameData = slot.shortName;
        slot.nameLength = static_cast<std::uint32_t>(name.size());
        return {slot.shortName, name.size()};
    }
    // The item's name view (stored by the tree), read by searches and block keys.
    void SetName(std::uint32_t x, std::u16string_view name) {
        Slot(x).nameData = name.data();
        Slot(x).nameLength = static_cast<std::uint32_t>(name.size());
    }
    std::u16string_view name(std::uint32_t x) const {
        return {Slot(x).nameData, Slot(x).nameLength};
    }
    // Whether any child is linked under `parent`, as the item's hasChildren says.
    bool hasChildren(std::uint32_t parent) const { return Slot(parent).children != 0; }
    // The parent x was linked under by InsertAfter (0 before, and for the SITE item).
    std::uint32_t parent(std::uint32_t x) const { return Slot(x).parent; }
    // Sets the own flags of x and refreshes the summaries above it; answers true when the
    // summary of x's whole sibling list changed.
    bool SetOwn(std::uint32_t x, std::uint8_t own);
    // Sets the own flags without touching summaries (RecomputeChildren follows).
    void StoreOwn(std::uint32_t x, std::uint8_t own) { Slot(x).own = own; }
    // Recomputes every summary of parent's sibling list from the own flags.
    void RecomputeChildren(std::uint32_t parent);

    // Summary of all children of `parent` (0 when it has none).
    std::uint8_t ChildSummary(std::uint32_t parent) const;
    // The first child, in sibling order, with own flag `flag`; 0 when none. `following` is
    // the sibling after it when the index holds it close by (else 0): a walk that hands out
    // siblings one by one fetches it ahead.
    std::uint32_t FirstChildWith(std::uint32_t parent, std::uint8_t flag,
                                 std::uint32_t& following) const;
    // The first sibling after x, in sibling order, with own flag `flag`; 0 when none (and for
    // the SITE item, which has no siblings).
    std::uint32_t NextSiblingWith(std::uint32_t x, std::uint8_t flag) const;
    // The first child with PENDING_MAP that comes before every page child; 0 when none.
    std::uint32_t FirstPendingMapBeforePages(std::uint32_t parent) const;
    // In a sorted list of distinct names, the last child that sorts before a child of the
    // given kind and name (branches first, then pages, each by CompareNames); 0 when the
    // new child would come first. `following` is the child that would come after it when
    // the index holds it close by (else 0): linking the new child reads both.
    std::uint32_t InsertionPoint(std::uint32_t parent, bool isPage, std::u16string_view name,
                                 std::uint32_t& following) const;

    // Asks for the top of parent's search tree to be fetched ahead of a search.
    void PrefetchChildren(std::uint32_t parent) const;

    // The branch child of `parent` last found or added, with its lookup hash (0 and 0
    // when none): a filing that walks down a path meets the same branches again, and one
    // whose hash matches is checked before the lookup's table.
    std::uint32_t lastBranch(std::uint32_t parent) const { return Slot(parent).lastBranch; }
    std::uint32_t lastBranchHash(std::uint32_t parent) const { return Slot(parent).lastBranchHash; }
    void SetLastBranch(std::uint32_t parent, std::uint32_t child, std::uint32_t hash) {
        Slot(parent).lastBranch = child;
        Slot(parent).lastBranchHash = hash;
    }

    // Whether parent's children may be out of name order (then lookups must scan).
    bool unsorted(std::uint32_t parent) const { return Slot(parent).listFlags & UNSORTED; }
    void SetUnsorted(std::uint32_t parent, bool unsorted) {
        Slot(parent).listFlags = (Slot(parent).listFlags & ~UNSORTED) | (unsorted ? UNSORTED : 0);
    }
    // Whether two children of one kind of `parent` share a name (then lookups must scan).
    bool duplicates(std::uint32_t parent) const { return Slot(parent).listFlags & DUPLICATES; }
    void SetDuplicates(std::uint32_t parent) { Slot(parent).listFlags |= DUPLICATES; }

  private:
    static constexpr std::uint8_t UNSORTED = 0x01;
    static constexpr std::uint8_t DUPLICATES = 0x02;
    static constexpr std::uint32_t FANOUT = 32;        // a full block splits in two
    static constexpr std::uint32_t REBUILD_FILL = 24;  // entries per block after Rebuild

    // One cache line: what a name lookup confirms, with the name itself when it is short.
    struct alignas(64) ItemSlot {
        const char16_t* nameData = nullptr;  // shortName, or the tree's copy of a longer name
        std::uint32_t nameLength = 0;
        std::uint32_t parent = 0;      // as in the item, once linked
        std::uint32_t block = 0;       // the leaf block holding this item; 0 for the SITE item
        std::uint32_t children = 0;    // top block of this item's children; 0 when none
        std::uint32_t lastBranch = 0;  // the branch child last found or added; 0 when none
        std::uint32_t lastBranchHash = 0;
        std::uint8_t own = 0;
        std::uint8_t listFlags = 0;  // UNSORTED, DUPLICATES
        char16_t shortName[SHORT_NAME_UNITS];
    };
    static_assert(sizeof(ItemSlot) == 64);

    // A run of entries in sibling order. A leaf holds items; an inner block holds blocks,
    // each entry naming the first item below it. The names of a block's items share their
    // first `skip` units, so the keys only encode what follows; the block keeps the first
    // PREFIX_UNITS of those shared units itself, so that a search reads no name to place a
    // new one against the keys.
    static constexpr std::uint32_t PREFIX_UNITS = 12;
    struct Block {
        std::uint32_t up = 0;  // the inner block above; 0 at the top of a sibling list
        std::uint16_t count = 0;
        std::uint16_t skip = 0;
        bool leaf = true;
        std::uint8_t summary = 0;
        char16_t prefix[PREFIX_UNITS];  // the shared units of item[0]'s name, up to skip
        std::uint64_t key[FANOUT];      // NameKey of each item[] from `skip`
        std::uint32_t item[FANOUT];     // leaf: the items; inner: the first item of each block
        std::uint8_t flags[FANOUT];     // leaf: own flags; inner: the summary of each block
        std::uint32_t child[FANOUT];    // inner: the blocks
    };

    ItemSlot& Slot(std::uint32_t x) { return slots_[x - 1]; }
    const ItemSlot& Slot(std::uint32_t x) const { return slots_[x - 1]; }
    Block& B(std::uint32_t b) { return blocks_[b - 1]; }
    const Block& B(std::uint32_t b) const { return blocks_[b - 1]; }
    bool IsPage(std::uint32_t x) const { return Slot(x).own & index_flag::IS_PAGE; }

    // Asks for the lines of `block` that a search reads.
    static void PrefetchSearched(const Block& block);
    std::uint32_t NewBlock();
    void FreeBlocks(std::uint32_t b);
    // Places an entry at `pos` of block b, then keeps keys, first items, summaries and the
    // block size in order above it.
    void InsertEntry(std::uint32_t parent, std::uint32_t b, std::uint32_t pos, std::uint32_t item,
                     std::uint32_t child, std::uint8_t flags);
    void Split(std::uint32_t parent, std::uint32_t b);
    // Keys entry i of b, whose item just changed, narrowing the block's skip if it must.
    void StoreKey(std::uint32_t b, std::uint32_t i);
    // Sets skip to what all names of b share and keys every entry anew.
    void Rekey(std::uint32_t b);
    // How many of the units that the block's names share `name` shares too; `other` is an
    // entry of the block, read only when the shared units outrun `prefix`.
    std::size_t SharedWith(const Block& block, std::u16string_view name, std::uint32_t other) const;
    // Keys every entry of b from `skip` and copies the shared prefix.
    void KeyAll(std::uint32_t b, std::size_t skip);
    // Where a child of the kind and name would go against the keys of `block`: its key
    // when it shares the block's prefix, else one below or above every key of its kind.
    std::uint64_t KeyIn(const Block& block, bool isPage, std::u16string_view name) const;
    // The first item of b changed: carries it into the blocks above.
    void CarryFirstItem(std::uint32_t b);
    // Recomputes summaries from b up while they change; true when the top one changed.
    bool RefreshFrom(std::uint32_t b);
    std::uint8_t BlockSummary(const Block& block) const;
    void RecomputeBlock(std::uint32_t b);
    // Packs `entries` (items for leaves, else blocks) into new blocks, listed in `blocks`.
    void BuildLevel(const std::vector<std::uint32_t>& entries, bool leaf,
                    std::vector<std::uint32_t>& blocks);
    static std::uint32_t PositionOf(const std::uint32_t* entries, std::uint32_t count,
                                    std::uint32_t value);

    ChunkedArray<ItemSlot, 1024> slots_;
    ChunkedArray<Block, 256> blocks_;
    std::uint32_t blockCount_ = 0;
    std::vector<std::uint32_t> freeBlocks_;
};

}  // namespace bw
