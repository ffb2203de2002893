/*
 * Keeps the children of each parent in sorted order in a tree of small blocks, so that placing a
 * child or finding one with a given flag takes few steps even among many siblings. Leaf blocks
 * hold items; a block above holds, for each block below it, that block's first item and summary
 * flags. InsertionPoint finds the place by comparing 64-bit keys, InsertAfter puts the item there,
 * and Split divides a block that has filled up. Insertions and SetOwn carry changed flags upwards
 * through RefreshFrom. Number 0 stands for no item or no block.
 */
#include "sitetree/sibling_index.h"

#include <algorithm>
#include <limits>

#include "sitetree/compare_names.h"
#include "sitetree/name_key.h"

namespace bw {
namespace {

// A block has these flags as soon as one entry has them. PREFIX_PENDING_MAP is left out because it
// depends on the order of the entries.
constexpr std::uint8_t ANY_FLAGS =
    summary_flag::HAS_PAGE | summary_flag::ANY_PENDING_VISIT | summary_flag::ANY_MAP_ELIGIBLE;

std::uint16_t SkipOf(std::size_t units) {
    // A longer shared length is stored as 65535, which is still a prefix that all the names share.
    return static_cast<std::uint16_t>(
        std::min<std::size_t>(units, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

void SiblingIndex::Clear() {
    slots_.Clear();
    blocks_.Clear();
    blockCount_ = 0;
    freeBlocks_ = std::vector<std::uint32_t>();
}

void SiblingIndex::Append(std::uint32_t used) { slots_.Reserve(used); }

std::uint32_t SiblingIndex::NewBlock() {
    if (!freeBlocks_.empty()) {
        const std::uint32_t b = freeBlocks_.back();
        freeBlocks_.pop_back();
        // FreeBlocks leaves the old entries and links in place, so they are reset when the block
        // is taken again.
        B(b) = Block{};
        return b;
    }
    blocks_.Reserve(blockCount_);
    return ++blockCount_;
}

void SiblingIndex::FreeBlocks(std::uint32_t b) {
    if (b == 0) return;
    const Block& block = B(b);
    if (!block.leaf)
        for (std::uint32_t i = 0; i < block.count; ++i) FreeBlocks(block.child[i]);
    freeBlocks_.push_back(b);
}

// Answers count when the value is missing, which callers do not test: they look for entries they
// know to be in the block.
std::uint32_t SiblingIndex::PositionOf(const std::uint32_t* entries, std::uint32_t count,
                                       std::uint32_t value) {
    return static_cast<std::uint32_t>(std::find(entries, entries + count, value) - entries);
}

std::uint8_t SiblingIndex::BlockSummary(const Block& block) const {
    // Concat over the entries, in two plain passes: the flags any entry has, then whether
    // one has PREFIX_PENDING_MAP before the first that has a page (or with it).
    std::uint8_t any = 0;
    for (std::uint32_t i = 0; i < block.count; ++i) any |= block.flags[i];
    std::uint8_t summary = any & ANY_FLAGS;
    if (!(any & summary_flag::PREFIX_PENDING_MAP)) return summary;
    // With A holding PREFIX_PENDING_MAP and B holding HAS_PAGE, the order A, B sets the flag and
    // B, A does not. The page test comes second so that one entry with both still sets it.
    for (std::uint32_t i = 0; i < block.count; ++i) {
        if (block.flags[i] & summary_flag::PREFIX_PENDING_MAP) {
            summary |= summary_flag::PREFIX_PENDING_MAP;
            break;
        }
        if (block.flags[i] & summary_flag::HAS_PAGE) break;
    }
    return summary;
}

// All names in the block must share `skip` units, since the keys leave them out, and the block
// must not be empty. The copy in prefix lets later comparisons do without fetching a name.
void SiblingIndex::KeyAll(std::uint32_t b, std::size_t skip) {
    Block& block = B(b);
    block.skip = SkipOf(skip);
    for (std::uint32_t i = 0; i < block.count; ++i)
        block.key[i] = NameKey(IsPage(block.item[i]), name(block.item[i]), block.skip);
    const std::u16string_view first = name(block.item[0]);
    std::copy_n(first.begin(), std::min<std::size_t>(block.skip, PREFIX_UNITS), block.prefix);
}

void SiblingIndex::Rekey(std::uint32_t b) {
    const Block& block = B(b);
    // The names lie anywhere in memory: ask for all of them before reading any.
    for (std::uint32_t i = 0; i < block.count; ++i) __builtin_prefetch(&Slot(block.item[i]));
    for (std::uint32_t i = 0; i < block.count; ++i)
        __builtin_prefetch(Slot(block.item[i]).nameData);
    const std::u16string_view first = name(block.item[0]);
    // Comparing with the first name is enough, because what all names share with it they share
    // with each other. For "abc", "able" and "about", skip starts at 3 and drops to 2.
    std::size_t skip = first.size();
    for (std::uint32_t i = 1; i < block.count; ++i)
        skip = std::min(skip, SharedPrefix(first, name(block.item[i])));
    KeyAll(b, skip);
}

// Counts how many of the block's first `skip` units `name` shares. `other` must be an entry that
// has the block's prefix; its name is read only when skip is longer than the stored part and
// `name` matches all of that part.
std::size_t SiblingIndex::SharedWith(const Block& block, std::u16string_view name,
                                     std::uint32_t other) const {
    const std::size_t inside = std::min<std::size_t>(block.skip, PREFIX_UNITS);
    const std::size_t shared = SharedPrefix(name, std::u16string_view(block.prefix, inside));
    if (shared < inside || block.skip == inside) return shared;
    return std::min<std::size_t>(block.skip, SharedPrefix(name, this->name(other)));
}

// The entry must already be counted. A lone entry takes its whole name as prefix; otherwise skip
// stays or shrinks here, and only Rekey lengthens it. When it shrinks, all keys are made anew,
// since keys with different skips cannot be compared.
void SiblingIndex::StoreKey(std::uint32_t b, std::uint32_t i) {
    Block& block = B(b);
    const std::uint32_t x = block.item[i];
    if (block.count == 1) {
        KeyAll(b, name(x).size());
        return;
    }
    // The other entries share `skip` units, kept in `prefix`; the new one may share fewer.
    const std::size_t shared = SharedWith(block, name(x), block.item[i == 0 ? 1 : 0]);
    if (shared < block.skip) {
        KeyAll(b, shared);
        return;
    }
    block.key[i] = NameKey(IsPage(x), name(x), block.skip);
    if (i == 0)
        std::copy_n(name(x).begin(), std::min<std::size_t>(block.skip, PREFIX_UNITS), block.prefix);
}

std::uint64_t SiblingIndex::KeyIn(const Block& block, bool isPage, std::u16string_view name) const {
    const std::size_t shared = SharedWith(block, name, block.item[0]);
    if (shared >= block.skip) return NameKey(isPage, name, block.skip);
    // The name leaves the shared prefix at unit `shared`: it sorts below or above every
    // name of its kind here.
    const char16_t unit =
        shared < PREFIX_UNITS ? block.prefix[shared] : this->name(block.item[0])[shared];
    // If the entries share "abc", the name "ab" ends early and gets the lowest key, while "abx"
    // gets the highest if x ranks above c.
    if (shared == name.size() || UnitRank(name[shared]) < UnitRank(unit)) return MinNameKey(isPage);
    return MaxNameKey(isPage);
}

// An entry above repeats the first item of the block below it. A new first item must replace it in
// each ancestor, up to the one where the block is not entry 0: that ancestor's own first item is
// unchanged.
void SiblingIndex::CarryFirstItem(std::uint32_t b) {
    for (std::uint32_t up = B(b).up; up != 0; b = up, up = B(up).up) {
        Block& above = B(up);
        const std::uint32_t i = PositionOf(above.child, above.count, b);
        above.item[i] = B(b).item[0];
        StoreKey(up, i);
        if (i != 0) return;
    }
}

// The changed flags must already be stored in b. The climb ends at the first block whose summary
// stays the same, since nothing above it can change then; true means that the top block's summary
// changed.
bool SiblingIndex::RefreshFrom(std::uint32_t b) {
    while (true) {
        Block& block = B(b);
        const std::uint8_t summary = BlockSummary(block);
        if (summary == block.summary) return false;
        block.summary = summary;
        if (block.up == 0) return true;
        Block& above = B(block.up);
        above.flags[PositionOf(above.child, above.count, b)] = summary;
        b = block.up;
    }
}

// There is room for one more entry because a block is split as soon as it reaches FANOUT. `parent`
// is passed along for Split, which may have to give it a new top block.
void SiblingIndex::InsertEntry(std::uint32_t parent, std::uint32_t b, std::uint32_t pos,
                               std::uint32_t item, std::uint32_t child, std::uint8_t flags) {
    Block& block = B(b);
    std::copy_backward(block.flags + pos, block.flags + block.count, block.flags + block.count + 1);
    std::copy_backward(block.item + pos, block.item + block.count, block.item + block.count + 1);
    std::copy_backward(block.key + pos, block.key + block.count, block.key + block.count + 1);
    if (!block.leaf)
        std::copy_backward(block.child + pos, block.child + block.count,
                           block.child + block.count + 1);
    block.flags[pos] = flags;
    block.item[pos] = item;
    block.child[pos] = child;
    ++block.count;
    if (block.leaf) {
        Slot(item).block = b;
    } else {
        B(child).up = b;
    }
    StoreKey(b, pos);
    if (pos == 0) CarryFirstItem(b);
    (void)RefreshFrom(b);
    // Comes last, since afterwards `pos` may lie in the other half.
    if (block.count == FANOUT) Split(parent, b);
}

void SiblingIndex::Split(std::uint32_t parent, std::uint32_t b) {
    const std::uint32_t r = NewBlock();
    Block& left = B(b);
    Block& right = B(r);
    // The left half keeps its number and first item, so its entry in the block above needs only
    // new flags. A count of 7 would leave 3 here and move 4.
    const std::uint32_t half = left.count / 2;
    right.leaf = left.leaf;
    right.count = static_cast<std::uint16_t>(left.count - half);
    std::copy(left.flags + half, left.flags + left.count, right.flags);
    std::copy(left.item + half, left.item + left.count, right.item);
    std::copy(left.child + half, left.child + left.count, right.child);
    left.count = static_cast<std::uint16_t>(half);
    // What moved must point to its new block, or later climbs would start in the wrong one.
    for (std::uint32_t i = 0; i < right.count; ++i) {
        if (right.leaf) {
            Slot(right.item[i]).block = r;
        } else {
            B(right.child[i]).up = r;
        }
    }
    // Each half may share a longer prefix than the whole did.
    Rekey(b);
    Rekey(r);
    left.summary = BlockSummary(left);
    right.summary = BlockSummary(right);
    // With no block above, b was the top: a new top holding both halves makes the tree one level
    // higher, and the parent's link moves to it.
    if (left.up == 0) {
        // left and right are still used after this call, so blocks must keep their addresses when
        // NewBlock takes another.
        const std::uint32_t top = NewBlock();
        Block& block = B(top);
        block.leaf = false;
        block.count = 2;
        block.item[0] = left.item[0];
        block.child[0] = b;
        block.flags[0] = left.summary;
        block.item[1] = right.item[0];
        block.child[1] = r;
        block.flags[1] = right.summary;
        block.summary = BlockSummary(block);
        left.up = right.up = top;
        Rekey(top);
        Slot(parent).children = top;
        return;
    }
    Block& above = B(left.up);
    const std::uint32_t i = PositionOf(above.child, above.count, b);
    // Stored before the insertion, whose RefreshFrom then takes in both halves. The insertion also
    // links r upwards and may split the block above in turn.
    above.flags[i] = left.summary;
    InsertEntry(parent, left.up, i + 1, right.item[0], r, right.summary);
}

// Nothing here checks that `after` is the right place in the order. The own flags of x must be set
// beforehand, because they are copied into the block.
void SiblingIndex::InsertAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t x) {
    Slot(x).parent = parent;
    ItemSlot& owner = Slot(parent);
    if (owner.children == 0) {
        const std::uint32_t b = NewBlock();
        owner.children = b;
        Block& block = B(b);
        block.count = 1;
        block.item[0] = x;
        block.flags[0] = own(x);
        block.summary = own(x);
        Slot(x).block = b;
        StoreKey(b, 0);
        return;
    }
    std::uint32_t b = 0;
    std::uint32_t pos = 0;
    // The first place is entry 0 of the leftmost leaf. Otherwise the slot of `after` names the
    // leaf directly, and x stays in that leaf even when it becomes its last entry.
    if (after == 0) {
        b = owner.children;
        while (!B(b).leaf) b = B(b).child[0];
    } else {
        b = Slot(after).block;
        pos = PositionOf(B(b).item, B(b).count, after) + 1;
    }
    InsertEntry(parent, b, pos, x, 0, own(x));
}

// With a REBUILD_FILL of 4, ten entries would make blocks of 4, 4 and 2. The fill must stay below
// FANOUT to leave a place for a later insertion. `blocks` must not be the same vector as
// `entries`, as it is emptied first.
void SiblingIndex::BuildLevel(const std::vector<std::uint32_t>& entries, bool leaf,
                              std::vector<std::uint32_t>& blocks) {
    blocks.clear();
    for (std::size_t start = 0; start < entries.size(); start += REBUILD_FILL) {
        const std::uint32_t b = NewBlock();
        Block& block = B(b);
        block.leaf = leaf;
        const std::size_t end = std::min(entries.size(), start + REBUILD_FILL);
        for (std::size_t k = start; k < end; ++k) {
            const std::uint32_t i = block.count++;
            const std::uint32_t e = entries[k];
            if (leaf) {
                block.item[i] = e;
                block.flags[i] = own(e);
                Slot(e).block = b;
            } else {
                block.item[i] = B(e).item[0];
                block.child[i] = e;
                block.flags[i] = B(e).summary;
                B(e).up = b;
            }
        }
        block.summary = BlockSummary(block);
        Rekey(b);
        blocks.push_back(b);
    }
}

// The children must come in sorted order; they are not sorted here. Levels are added until one
// block is left: at a fill of 4, 20 children give 5 leaves, then 2 blocks, then the top.
void SiblingIndex::Rebuild(std::uint32_t parent, const std::vector<std::uint32_t>& children) {
    FreeBlocks(Slot(parent).children);
    Slot(parent).children = 0;
    if (children.empty()) return;
    std::vector<std::uint32_t> level;
    std::vector<std::uint32_t> above;
    BuildLevel(children, true, level);
    while (level.size() > 1) {
        BuildLevel(level, false, above);
        level.swap(above);
    }
    Slot(parent).children = level.front();
}

// True when the flags changed and either x is in no block or the change reached the top block's
// summary. False can thus also mean that the new flags were stored but made no difference to a
// summary on the way up.
bool SiblingIndex::SetOwn(std::uint32_t x, std::uint8_t own) {
    ItemSlot& slot = Slot(x);
    if (slot.own == own) return false;
    slot.own = own;
    if (slot.block == 0) return true;
    Block& block = B(slot.block);
    block.flags[PositionOf(block.item, block.count, x)] = own;
    return RefreshFrom(slot.block);
}

// Works from the leaves up, because the flags in an upper block are copies of the summaries below.
// Keys and links stay as they are.
void SiblingIndex::RecomputeBlock(std::uint32_t b) {
    Block& block = B(b);
    for (std::uint32_t i = 0; i < block.count; ++i) {
        if (block.leaf) {
            block.flags[i] = own(block.item[i]);
        } else {
            RecomputeBlock(block.child[i]);
            block.flags[i] = B(block.child[i]).summary;
        }
    }
    block.summary = BlockSummary(block);
}

// Reads the children's own flags as they stand, so these must be right first; grandchildren are
// not visited.
void SiblingIndex::RecomputeChildren(std::uint32_t parent) {
    if (Slot(parent).children != 0) RecomputeBlock(Slot(parent).children);
}

std::uint8_t SiblingIndex::ChildSummary(std::uint32_t parent) const {
    const std::uint32_t top = Slot(parent).children;
    return top == 0 ? 0 : B(top).summary;
}

// `following` is the next sibling in the same leaf, with or without the flag. It is 0 at the end
// of the leaf even when the next leaf has more siblings.
std::uint32_t SiblingIndex::FirstChildWith(std::uint32_t parent, std::uint8_t flag,
                                           std::uint32_t& following) const {
    following = 0;
    std::uint32_t b = Slot(parent).children;
    if (b == 0 || !(B(b).summary & flag)) return 0;
    while (true) {
        const Block& block = B(b);
        const std::uint32_t i = static_cast<std::uint32_t>(
            std::find_if(block.flags, block.flags + block.count,
                         [flag](std::uint8_t f) { return (f & flag) != 0; }) -
            block.flags);
        if (!block.leaf) {
            b = block.child[i];
            continue;
        }
        if (i + 1 < block.count) {
            following = block.item[i + 1];
            __builtin_prefetch(&Slot(following));
        }
        return block.item[i];
    }
}

// If x is last in its leaf, nothing is left to scan there, and the search goes on in the block
// above with the entry after that leaf. Answers 0 when the top block is used up too, or when x is
// in no block.
std::uint32_t SiblingIndex::NextSiblingWith(std::uint32_t x, std::uint8_t flag) const {
    std::uint32_t b = Slot(x).block;
    if (b == 0) return 0;
    std::uint32_t from = PositionOf(B(b).item, B(b).count, x) + 1;
    // Up from x's leaf until a block has an entry with the flag after the one passed...
    while (true) {
        const Block& block = B(b);
        const std::uint8_t* found =
            std::find_if(block.flags + from, block.flags + block.count,
                         [flag](std::uint8_t f) { return (f & flag) != 0; });
        if (found != block.flags + block.count) {
            std::uint32_t i = static_cast<std::uint32_t>(found - block.flags);
            // ... then down through the first entries with the flag to an item.
            while (!B(b).leaf) {
                b = B(b).child[i];
                const Block& below = B(b);
                i = static_cast<std::uint32_t>(
                    std::find_if(below.flags, below.flags + below.count,
                                 [flag](std::uint8_t f) { return (f & flag) != 0; }) -
                    below.flags);
            }
            return B(b).item[i];
        }
        const std::uint32_t up = block.up;
        if (up == 0) return 0;
        from = PositionOf(B(up).child, B(up).count, b) + 1;
        b = up;
    }
}

std::uint32_t SiblingIndex::FirstPendingMapBeforePages(std::uint32_t parent) const {
    std::uint32_t b = Slot(parent).children;
    if (b == 0 || !(B(b).summary & summary_flag::PREFIX_PENDING_MAP)) return 0;
    while (true) {
        // The summary promises an entry with the flag before any entry holding a page.
        const Block& block = B(b);
        // The scan tests no bound: it ends only because the summaries are in step with the flags
        // at each level.
        std::uint32_t i = 0;
        while (!(block.flags[i] & summary_flag::PREFIX_PENDING_MAP)) ++i;
        if (block.leaf) return block.item[i];
        b = block.child[i];
    }
}

void SiblingIndex::PrefetchSearched(const Block& block) {
    // A search reads keys anywhere in the block, then the entry it lands on.
    const char* const keys = reinterpret_cast<const char*>(block.key);
    // One step covers both arrays, which relies on `item` following `key` directly in Block.
    for (std::uint32_t line = 0; line < sizeof(block.key) + sizeof(block.item); line += 64)
        __builtin_prefetch(keys + line);
    if (!block.leaf) {
        const char* const children = reinterpret_cast<const char*>(block.child);
        for (std::uint32_t line = 0; line < sizeof(block.child); line += 64)
            __builtin_prefetch(children + line);
    }
}

void SiblingIndex::PrefetchChildren(std::uint32_t parent) const {
    const std::uint32_t top = Slot(parent).children;
    if (top == 0) return;
    __builtin_prefetch(&B(top));
    PrefetchSearched(B(top));
}

// Answers the child to insert after, as InsertAfter takes it, with 0 for the first place.
// `following` stays 0 when the place is at the end of a leaf, even if another leaf comes next.
std::uint32_t SiblingIndex::InsertionPoint(std::uint32_t parent, bool isPage,
                                           std::u16string_view name,
                                           std::uint32_t& following) const {
    following = 0;
    std::uint32_t b = Slot(parent).children;
    if (b == 0) return 0;
    while (true) {
        const Block& block = B(b);
        PrefetchSearched(block);
        // Made anew for each block, since each has its own skip.
        const std::uint64_t key = KeyIn(block, isPage, name);
        // Entries before the new child: a smaller key, or a tie that the names settle.
        const auto before = [&](std::uint32_t i) {
            if (block.key[i] != key) return block.key[i] < key;
            return CompareNames(this->name(block.item[i]), name) < 0;
        };
        // low ends as the number of entries before the new child. In a leaf of pages "a", "c",
        // "e", a page "d" gives 2: the answer is "c" and `following` is "e". An equal name does
        // not count as before, so the new child goes ahead of it.
        std::uint32_t low = 0;
        std::uint32_t high = block.count;
        while (low < high) {
            const std::uint32_t middle = (low + high) / 2;
            if (before(middle)) {
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        // Happens only in the top block: the entry followed downwards sorts before the new child
        // and is the first item of the block it leads to.
        if (low == 0) {
            following = block.item[0];
            return 0;
        }
        if (block.leaf) {
            if (low < block.count) following = block.item[low];
            return block.item[low - 1];
        }
        b = block.child[low - 1];
    }
}

}  // namespace bw
