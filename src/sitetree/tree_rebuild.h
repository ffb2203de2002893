#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "sitetree/site_tree.h"

namespace bw {

// What an item holds besides its place in the tree: enough to make it again in another tree.
struct ItemRecord {
    std::u16string_view name;
    ItemKind kind = ItemKind::PAGE;
    PageState state = PageState::NONE;
    ItemImage image = ItemImage::IMAGE_SITE;
    std::uint8_t inMap = 0;
    std::uint8_t visited = 0;
    PageInfo facts{};  // its freely writable fields count; kind, visited and state do not
    std::u16string_view blockingRule{};  // its notes (PageNotes); empty when it has none
    std::u16string_view canonicalAddress{};
    std::u16string_view redirectTarget{};  // a REDIRECTED page's target; empty for any other
};

// The record of item `index` of tree, which must satisfy Contains; the name and the notes view
// the tree's.
ItemRecord ReadItemRecord(const SiteTree& tree, std::uint32_t index);

// Adds an item made from record to tree as AddItem does (parent 0: the SITE item of an empty
// tree), with its facts, visited mark and notes, unmirrored. False, with nothing added, for
// what AddItem refuses.
[[nodiscard]] bool AddRecordedItem(SiteTree& tree, std::uint32_t parent, std::uint32_t after,
                                   const ItemRecord& record, std::uint32_t& index);

// Calls visit(index, depth) for every item of tree depth first in sibling order: the SITE
// item at depth 0, each item before its children, siblings in order. Stops at the first
// call that answers false and answers false then; true when every item was visited (or the
// tree is empty).
template <typename Visit>
bool VisitDepthFirst(const SiteTree& tree, Visit&& visit) {
    const std::uint32_t root = tree.root();
    if (root == 0) return true;
    std::uint32_t x = root;
    std::uint32_t depth = 0;
    while (true) {
        if (!visit(x, depth)) return false;
        const TreeItem& item = tree.item(x);
        if (item.hasChildren) {
            x = item.firstChild;
            ++depth;
            continue;
        }
        while (x != root && !tree.item(x).hasNextSibling) {
            x = tree.item(x).parent;
            --depth;
        }
        if (x == root) return true;
        x = tree.item(x).nextSibling;
    }
}

// Makes a tree again from records given in the order of VisitDepthFirst, each with its
// depth, unmirrored: the first starts the tree anew, every later one goes under the item
// given last one level above it, after the siblings given before it. The tree's site change
// frequency is left as it is; its scheme is HTTP until the caller sets it (SetSiteScheme).
class DepthFirstBuilder {
  public:
    explicit DepthFirstBuilder(SiteTree& tree) : tree_(tree) {}

    // Adds the next item. The first must be the SITE item at depth 0 with a name of at least
    // SiteTree::MIN_SITE_NAME_LENGTH (the tree is reset for it); every later one a BRANCH or
    // PAGE item from depth 1 to one level below the item before it, under the SITE item or a
    // BRANCH. False, with nothing added, for any other, and for what AddItem refuses.
    [[nodiscard]] bool Add(std::uint32_t depth, const ItemRecord& record);

  private:
    SiteTree& tree_;
    std::vector<std::uint32_t> ancestors_;  // the item added last at each depth down to it
    std::vector<std::uint32_t> lastChild_;  // the last child added so far under each of them
};

// Makes `to` a copy of `from` (unmirrored), indexes renumbered depth first: every item
// with its record and sibling order, the site's scheme and change frequency. The crawl's counter of
// processed pages is not copied. False when `from` holds what DepthFirstBuilder refuses (a
// site name too short); `to` then holds what was copied.
[[nodiscard]] bool CopyTree(const SiteTree& from, SiteTree& to);
// CopyTree of the items for which keep(index) answers true, which must hold for the SITE
// item and for the parent of every item it holds for.
[[nodiscard]] bool CopyTree(const SiteTree& from, SiteTree& to,
                            const std::function<bool(std::uint32_t index)>& keep);

}  // namespace bw
