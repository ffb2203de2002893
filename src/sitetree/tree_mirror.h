#pragma once

#include <cstdint>

namespace bw {

class SiteTree;

// A view that shows the tree (the panel's tree control). The tree calls it on the thread
// that changes the tree; with no mirror attached the tree works the same, unshown.
// ImagesChanged and CheckChanged come only for items whose node is set (shown items).
class TreeMirror {
  public:
    virtual ~TreeMirror() = default;

    // Item `index` is new: show it under its parent's node, directly after the node of its
    // prevSibling (first under the parent when prevSibling is 0; top level for the SITE
    // item), store the node with tree.SetNode and expand the parent's node. Answers false
    // when the view's node count then differs from tree.count().
    [[nodiscard]] virtual bool NodeInserted(SiteTree& tree, std::uint32_t index) = 0;
    // image and selectedImage of item `index` changed.
    virtual void ImagesChanged(const SiteTree& tree, std::uint32_t index) = 0;
    // inMap of item `index` changed (or was set again).
    virtual void CheckChanged(const SiteTree& tree, std::uint32_t index) = 0;
    // The tree was reset: remove every node.
    virtual void Cleared() = 0;
};

}  // namespace bw
