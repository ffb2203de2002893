#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sitetree/chunked_array.h"

namespace bw {

// Per item, what the walks ask of it. An item's own flags are set by the tree; the index
// keeps, for every sibling list, a balanced search tree (a treap in sibling order) whose
// nodes summarise their subtrees, so the first sibling with a property is found in
// O(log n) without scanning the list.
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
    // Makes room for the node of the item after the first `used` ones (all zero).
    void Append(std::uint32_t used);

    // Links item x, whose own flags are set, into the sibling order of `parent` directly
    // after `after` (0 = first).
    void InsertAfter(std::uint32_t parent, std::uint32_t after, std::uint32_t x);
    // Replaces the sibling order of `parent` by `children`, whose own flags are set.
    void Rebuild(std::uint32_t parent, const std::vector<std::uint32_t>& children);

    std::uint8_t own(std::uint32_t x) const { return Node(x).own; }
    // A copy of the item's name view, kept beside the links so that a search down the
    // treap reads one node per step.
    void SetName(std::uint32_t x, std::u16string_view name) {
        Node(x).nameData = name.data();
        Node(x).nameLength = static_cast<std::uint32_t>(name.size());
    }
    std::u16string_view name(std::uint32_t x) const {
        return {Node(x).nameData, Node(x).nameLength};
    }
    // Sets the own flags of x and refreshes the summaries above it; answers true when the
    // summary of x's whole sibling list changed.
    bool SetOwn(std::uint32_t x, std::uint8_t own);
    // Sets the own flags without touching summaries (RecomputeChildren follows).
    void StoreOwn(std::uint32_t x, std::uint8_t own) { Node(x).own = own; }
    // Recomputes every summary of parent's sibling list from the own flags.
    void RecomputeChildren(std::uint32_t parent);

    // Summary of all children of `parent` (0 when it has none).
    std::uint8_t ChildSummary(std::uint32_t parent) const;
    // The first child, in sibling order, with own flag `flag`; 0 when none.
    std::uint32_t FirstChildWith(std::uint32_t parent, std::uint8_t flag) const;
    // The first child with PENDING_MAP that comes before every page child; 0 when none.
    std::uint32_t FirstPendingMapBeforePages(std::uint32_t parent) const;
    std::uint32_t LastChild(std::uint32_t parent) const;
    // The first child for which `pred` holds, given that it holds for every child after
    // one for which it holds (a sorted list); 0 when none.
    template <typename Pred>
    std::uint32_t FirstChildWhere(std::uint32_t parent, Pred pred) const {
        std::uint32_t best = 0;
        for (std::uint32_t n = Node(parent).children; n != 0;) {
            // While the predicate waits for this node's name, fetch the names of both
            // children and the nodes below them.
            PrefetchChild(Node(n).left);
            PrefetchChild(Node(n).right);
            if (pred(n)) {
                best = n;
                n = Node(n).left;
            } else {
                n = Node(n).right;
            }
        }
        return best;
    }

    // Whether parent's children may be out of name order (then lookups must scan).
    bool unsorted(std::uint32_t parent) const { return Node(parent).listFlags & UNSORTED; }
    void SetUnsorted(std::uint32_t parent, bool unsorted) {
        Node(parent).listFlags = (Node(parent).listFlags & ~UNSORTED) | (unsorted ? UNSORTED : 0);
    }
    // Whether two children of one kind of `parent` share a name (then lookups must scan).
    bool duplicates(std::uint32_t parent) const { return Node(parent).listFlags & DUPLICATES; }
    void SetDuplicates(std::uint32_t parent) { Node(parent).listFlags |= DUPLICATES; }

  private:
    static constexpr std::uint8_t UNSORTED = 0x01;
    static constexpr std::uint8_t DUPLICATES = 0x02;

    struct IndexNode {
        std::uint32_t left = 0;
        std::uint32_t right = 0;
        std::uint32_t up = 0;        // treap parent; 0 at the top of a sibling list
        std::uint32_t children = 0;  // top node of this item's children
        std::uint8_t own = 0;
        std::uint8_t summary = 0;
        std::uint8_t listFlags = 0;  // UNSORTED, DUPLICATES
        std::uint32_t nameLength = 0;
        const char16_t* nameData = nullptr;
    };

    void Prefetch(std::uint32_t x) const {
        if (x != 0) __builtin_prefetch(&Node(x));
    }
    void PrefetchChild(std::uint32_t x) const {
        if (x == 0) return;
        const IndexNode& n = Node(x);
        __builtin_prefetch(n.nameData);
        Prefetch(n.left);
        Prefetch(n.right);
    }
    IndexNode& Node(std::uint32_t x) { return nodes_[x - 1]; }
    const IndexNode& Node(std::uint32_t x) const { return nodes_[x - 1]; }
    std::uint8_t Summary(std::uint32_t x) const { return x == 0 ? 0 : Node(x).summary; }
    std::uint8_t Combine(std::uint32_t x) const;
    // Lifts x above its treap parent; `parent` is the item whose children they are.
    void RotateUp(std::uint32_t parent, std::uint32_t x);
    std::uint32_t BuildTreap(const std::vector<std::uint32_t>& order);

    ChunkedArray<IndexNode, 100> nodes_;
};

}  // namespace bw
