#pragma once
// SiteTreeView: shows a SiteTree in the panel's tree control ("SysTreeView32") and keeps the
// two in step. Each node carries the item's name (a redirected page's with an arrow and its
// target: "old.html \u2192 /new.html"), its image as image and selected image,
// the item's index as parameter and a check box (state image 2 when inMap is 1, else 1);
// the item's node field holds the control's handle of its node.
//
// Every change costs constant time per item: nodes are found through the items' node
// fields, never by searching the control. User-interface thread only.

#include <cstdint>
#include <string>

#include "platform/window/window_types.h"
#include "sitetree/site_tree.h"
#include "sitetree/tree_mirror.h"

namespace bw {

class SiteTreeView final : public TreeMirror {
  public:
    // Icon resources of the six ItemImage pictures, in ItemImage order.
    static constexpr int FIRST_ICON_ID = 130;
    static constexpr int ICON_COUNT = 6;

    // The view of `tree`, which must outlive it. No control and no image list yet.
    explicit SiteTreeView(SiteTree& tree) : tree_(tree) {}
    SiteTreeView(const SiteTreeView&) = delete;
    SiteTreeView& operator=(const SiteTreeView&) = delete;
    ~SiteTreeView() override;

    // Creates the 16 x 16 image list (replacing an earlier one); false when it cannot.
    [[nodiscard]] bool CreateImageList();
    // Appends icons 130 to 135 to the image list, in order, so that their positions are the
    // ItemImage values. False when there is no list or an icon is missing (the icons before
    // it stay added).
    [[nodiscard]] bool AddIcons(InstanceHandle instance);
    // Shows the tree in `control` (0 detaches): the image list becomes its normal list.
    void Attach(WindowHandle control);
    WindowHandle control() const { return control_; }

    // TreeMirror. ImagesChanged shows the node's text anew too. NodeInserted inserts the node after
    // its previous sibling's node (first under its parent when there is none), expands the parent's
    // node, checks the counts and repaints the control; it answers false after a failed count
    // check.
    [[nodiscard]] bool NodeInserted(SiteTree& tree, std::uint32_t index) override;
    void ImagesChanged(const SiteTree& tree, std::uint32_t index) override;
    void CheckChanged(const SiteTree& tree, std::uint32_t index) override;
    void Cleared() override;

    // Replaces every node with the whole tree in sibling order: the SITE node without a
    // check box, every other node with one; every item with children is expanded, except
    // those MAX_EXPANDED_DEPTH or more levels deep (the SITE item is level 1). Repaints the
    // control, then checks the counts. False, with the control untouched, on an empty tree,
    // and after a failed count check.
    [[nodiscard]] bool Rebuild();

    static constexpr int MAX_EXPANDED_DEPTH = 100;

  private:
    // Inserts the node of `index` under `parentNode` after `afterNode` and stores it.
    void InsertNode(std::uint32_t index, std::uintptr_t parentNode, std::uintptr_t afterNode,
                    bool withCheckBox);
    void Expand(MirrorNode node);
    // The text of the item's node, NUL-terminated in nameBuffer_.
    const char16_t* NodeText(const TreeItem& item);
    // True when the control holds as many nodes as the tree has items; otherwise tells the
    // user with a message box and answers false.
    bool CountsAgree();

    SiteTree& tree_;
    WindowHandle control_ = 0;
    ImageListHandle imageList_ = 0;
    std::u16string nameBuffer_;  // the NUL-terminated name handed to the control
};

}  // namespace bw
