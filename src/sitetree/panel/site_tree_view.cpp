/*
 * Mirrors a SiteTree into a Win32 tree control, one message per change. InsertNode hands the
 * control an item's index and stores the handle it gets back in the tree; later image, text and
 * check updates address the node by that handle. The nodes of the parent and of the previous
 * sibling must therefore exist before an item is inserted. Rebuild starts again from an empty
 * control; it and NodeInserted compare the counts afterwards.
 */
#include "sitetree/panel/site_tree_view.h"

#include "platform/window/image_lists.h"
#include "platform/window/tree_view_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"

namespace bw {

namespace {

std::uint32_t CheckStateOf(const TreeItem& item) {
    // The control keeps the state image number in bits 12 to 15 of the state, so 2 becomes 0x2000
    // and 1 becomes 0x1000.
    return IndexToStateImageMask(item.inMap == 1 ? 2 : 1);
}

LParam NodeParam(MirrorNode node) { return static_cast<LParam>(node); }

}  // namespace

SiteTreeView::~SiteTreeView() {
    if (imageList_ != 0) ImageListDestroy(imageList_);
}

bool SiteTreeView::CreateImageList() {
    if (imageList_ != 0) ImageListDestroy(imageList_);
    imageList_ = ImageListCreate(16, 16, ICON_COUNT, 0);
    return imageList_ != 0;
}

bool SiteTreeView::AddIcons(InstanceHandle instance) {
    if (imageList_ == 0) return false;
    for (int id = FIRST_ICON_ID; id < FIRST_ICON_ID + ICON_COUNT; ++id) {
        IconHandle icon = LoadIcon(instance, id);
        if (icon == 0) return false;
        // Index -1 appends, so the first icon lands at position 0 only in an empty list: call this
        // once per CreateImageList.
        int position = ImageListReplaceIcon(imageList_, -1, icon);
        DestroyIcon(icon);
        if (position < 0) return false;
    }
    return true;
}

void SiteTreeView::Attach(WindowHandle control) {
    control_ = control;
    if (control_ != 0) {
        // The control only borrows the list, which stays this class's to destroy. A list created
        // later reaches the control through another Attach.
        SendMessage(control_, TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LParam>(imageList_));
    }
}

const char16_t* SiteTreeView::NodeText(const TreeItem& item) {
    // The answered pointer holds until the next call, which refills the same buffer. Callers send
    // their message before that, and the control copies the text while handling it.
    nameBuffer_.assign(item.name);
    const std::u16string_view target = tree_.RedirectTarget(item.index);
    if (!target.empty()) nameBuffer_.append(u" \u2192 ").append(target);
    return nameBuffer_.c_str();
}

void SiteTreeView::InsertNode(std::uint32_t index, std::uintptr_t parentNode,
                              std::uintptr_t afterNode, bool withCheckBox) {
    const TreeItem& item = tree_.item(index);
    TreeViewInsert insert;
    insert.parent = parentNode;
    insert.insertAfter = afterNode;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.text = NodeText(item);
    insert.item.image = static_cast<int>(item.image);
    insert.item.selectedImage = static_cast<int>(item.selectedImage);
    insert.item.param = static_cast<LParam>(index);
    if (withCheckBox) {
        insert.item.mask |= TVIF_STATE;
        insert.item.state = CheckStateOf(item);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
    }
    auto node = static_cast<MirrorNode>(
        SendMessage(control_, TVM_INSERTITEMW, 0, reinterpret_cast<LParam>(&insert)));
    (void)tree_.SetNode(index, node);
}

void SiteTreeView::Expand(MirrorNode node) {
    SendMessage(control_, TVM_EXPAND, TVE_EXPAND, NodeParam(node));
}

bool SiteTreeView::CountsAgree() {
    auto shown = static_cast<std::uint64_t>(SendMessage(control_, TVM_GETCOUNT, 0, 0));
    if (shown == tree_.count()) return true;
    MessageBox(0, u"Tree Items are Not Equal!", u"Fail", MB_ICONERROR);
    return false;
}

bool SiteTreeView::NodeInserted(SiteTree& tree, std::uint32_t index) {
    if (&tree != &tree_ || !tree.Contains(index)) return false;
    const TreeItem& item = tree.item(index);
    // A link of 0 means no such item; the control's own marker for the top level or the first
    // place is then used instead of a handle.
    std::uintptr_t parentNode = item.parent == 0 ? TVI_ROOT : tree.item(item.parent).node;
    std::uintptr_t afterNode = item.prevSibling == 0 ? TVI_FIRST : tree.item(item.prevSibling).node;
    InsertNode(index, parentNode, afterNode, true);
    // Done after the insertion, because a node without children cannot be expanded.
    if (item.parent != 0) Expand(tree.item(item.parent).node);
    if (!CountsAgree()) return false;
    UpdateWindow(control_);
    return true;
}

void SiteTreeView::ImagesChanged(const SiteTree& tree, std::uint32_t index) {
    const TreeItem& item = tree.item(index);
    TreeViewItem change;
    change.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_TEXT;
    change.node = item.node;
    change.image = static_cast<int>(item.image);
    change.selectedImage = static_cast<int>(item.image);
    change.text = NodeText(item);
    SendMessage(control_, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
}

void SiteTreeView::CheckChanged(const SiteTree& tree, std::uint32_t index) {
    const TreeItem& item = tree.item(index);
    TreeViewItem change;
    change.mask = TVIF_HANDLE | TVIF_STATE;
    change.node = item.node;
    change.state = CheckStateOf(item);
    change.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(control_, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
}

// Deleting TVI_ROOT removes all nodes, so the handles kept in the items are dead until InsertNode
// stores new ones.
void SiteTreeView::Cleared() { SendMessage(control_, TVM_DELETEITEM, 0, NodeParam(TVI_ROOT)); }

bool SiteTreeView::Rebuild() {
    std::uint32_t site = tree_.root();
    if (tree_.count() == 0 || site == 0) return false;
    Cleared();
    InsertNode(site, TVI_ROOT, TVI_FIRST, false);

    // Depth first in sibling order; depth is the level of x (the SITE item is level 1).
    std::uint32_t x = site;
    int depth = 1;
    bool walking = tree_.item(site).hasChildren == 1;
    if (walking) {
        x = tree_.item(site).firstChild;
        depth = 2;
        InsertNode(x, tree_.item(site).node, TVI_FIRST, true);
    }
    // No recursion, so a deep site costs no stack. If the site has children A and B, and A has C:
    // A and C go in on the way down, the climb from C expands A, B goes in after A, and the climb
    // from B expands the site and ends.
    while (walking) {
        const TreeItem& current = tree_.item(x);
        if (current.hasChildren == 1) {
            x = current.firstChild;
            ++depth;
            InsertNode(x, current.node, TVI_FIRST, true);
            continue;
        }
        // Climb out of every parent whose last child x is.
        while (tree_.item(x).hasNextSibling == 0) {
            x = tree_.item(x).parent;
            --depth;
            // depth is now the level of the parent, whose children are all in, so one expansion
            // shows them: level 99 is expanded, level 100 is not.
            if (depth < MAX_EXPANDED_DEPTH) Expand(tree_.item(x).node);
            if (x == site) {
                walking = false;
                break;
            }
        }
        if (!walking) break;
        std::uint32_t previous = x;
        x = tree_.item(x).nextSibling;
        InsertNode(x, tree_.item(tree_.item(x).parent).node, tree_.item(previous).node, true);
    }

    ShowWindow(control_, SW_HIDE);
    ShowWindow(control_, SW_SHOW);
    return CountsAgree();
}

}  // namespace bw
