#pragma once
// Internal: the nodes of one tree control, as a Qt item model for its view.
//
// The nodes live in sibling lists: finding a node by handle, inserting anywhere, stepping to
// a parent, child or sibling are O(1). An insertion checks its place in small tables by
// handle and links the node into its siblings later, in one pass over every node inserted
// meanwhile (before anything reads the lists), so that a crawl's insertions among many
// siblings do not each wait for two nodes from memory; a node placed beside the node
// inserted last, whose neighbours are at hand, is linked at once when nothing waits.
// The view sees a published copy of those lists. New nodes are published in batches
// (Publish, before the view paints or takes input) with one layout change that carries the
// view's expanded and current nodes over, so that a node inserted among many siblings, or
// into a tree with many expanded branches, costs no scan of either. Removing nodes
// publishes first and is reported at once. Changes of shown nodes are held until the view
// is about to paint (ReportHeldChanges), and the view hears only of those its painting
// depends on, so that a crawl that changes a node per page costs the view nothing for the
// rows it does not show. Handles are never reused: a handle is a place in a table of the
// current nodes, so finding a node costs no hashing.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

#include "platform/window/tree_view_messages.h"

namespace bw {

class TreeViewModel final : public QAbstractItemModel {
  public:
    TreeViewModel();

    // Answers the new node, or 0 when parent or insertAfter is not a node of this tree
    // (insertAfter must be a child of parent, TVI_FIRST or TVI_LAST). The view sees it
    // after the next Publish.
    TreeNodeHandle Insert(const TreeViewInsert& insert);
    // Removes the node and everything below it; TVI_ROOT removes every node.
    bool Delete(TreeNodeHandle node);
    // Stores the fields item.mask names; false when there is no such node. A change of a
    // shown node is held for ReportHeldChanges; widthMayChange tells whether its text changed
    // or it got or lost a picture (unshown nodes are read when they are published).
    bool Set(const TreeViewItem& item, bool& widthMayChange);
    bool Get(TreeViewItem& item) const;
    // State image bits of the node (0 when there is no such node).
    std::uint32_t StateImageBits(TreeNodeHandle node) const;
    std::size_t Count() const { return count; }
    bool Contains(TreeNodeHandle node) const { return Find(node) != nullptr; }

    TreeNodeHandle Parent(TreeNodeHandle node) const;
    TreeNodeHandle FirstChild(TreeNodeHandle node);  // TVI_ROOT or 0: the first root
    TreeNodeHandle NextSibling(TreeNodeHandle node);
    TreeNodeHandle PreviousSibling(TreeNodeHandle node);

    // Shows the view every node inserted since the last call; false when there were none.
    bool Publish();
    bool HasUnpublished() const { return !unpublished.empty(); }
    bool HoldsChanges() const { return !held.empty(); }
    // Tells the view of the held changes of the rows in `rowsShown` (the rows its viewport
    // shows) and of the first row (whose height every row takes), or of every held change
    // when `everyRow`, one dataChanged per row with every role changed; forgets the rest,
    // which the view reads when it shows those rows.
    void ReportHeldChanges(const QModelIndexList& rowsShown, bool everyRow);
    // Remembers an expand or collapse of the node to apply once the view has its children
    // (the last action asked for a node counts); false when there is no such node.
    bool DeferExpansion(TreeNodeHandle node, WParam action);
    // The deferred actions, each node once, and forgets them.
    std::vector<std::pair<TreeNodeHandle, WParam>> TakeDeferredExpansions();
    // The node's index in the view; invalid for a node not published yet.
    QModelIndex IndexOf(TreeNodeHandle node) const;
    TreeNodeHandle HandleOf(const QModelIndex& index) const;
    LParam ParamOf(TreeNodeHandle node) const;

    // Called when the view (the user) is about to change a node's check box.
    using CheckChanging = std::function<void(TreeNodeHandle node, int oldImage, int newImage)>;
    void OnUserCheckChanging(CheckChanging listener) { checkChanging = std::move(listener); }

    // The pictures of TVM_SETIMAGELIST; answers the previous list.
    ImageListHandle SetImageList(ImageListHandle list);

    QModelIndex index(int row, int column, const QModelIndex& parent) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    bool hasChildren(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    // The first cache line holds what a publication, the view's layout and an insertion
    // among siblings read of a node, so that each touches a node once.
    struct alignas(64) Node {
        // The sibling lists of the messages.
        Node* previous = nullptr;
        Node* next = nullptr;
        Node* parent = nullptr;
        // What the view sees: the children as last published, and this node's row there.
        std::vector<Node*> shownChildren;
        std::uint32_t row = 0;
        std::uint8_t stateImage = 0;  // 0 none, 1 unchecked, 2 checked
        // Until linked: where the node goes; AFTER takes the sibling from `previous`.
        enum Place : std::uint8_t { LINKED, FIRST, LAST, AFTER } place = LINKED;
        bool shown = false;
        std::uint8_t heldRoles = 0;  // ROLE_ bits of changes the view has not heard of
        Node* firstChild = nullptr;
        Node* lastChild = nullptr;
        TreeNodeHandle handle = 0;
        QString text;
        int image = 0;
        int selectedImage = 0;
        LParam param = 0;
    };

    Node* Find(TreeNodeHandle node) const;
    Node* FindParent(TreeNodeHandle node) const;  // TVI_ROOT and 0 are the invisible root
    // Links the nodes inserted since the last time into their sibling lists, in the order
    // they were inserted, so that each lands where its insertion asked.
    void LinkInserted();
    void Link(Node* node);  // where its insertion asked, among the siblings linked so far
    QModelIndex IndexOfNode(const Node* node) const;
    // Stores the fields item names; answers the roles whose data changed as ROLE_ bits.
    unsigned Apply(Node& node, const TreeViewItem& item);
    // Merges the nodes added since the last publication into their parents' shown children
    // and renumbers the rows behind them; touches no sibling that stayed in its place before
    // the first new one.
    void ShowAdded(const std::vector<Node*>& added);
    // Storage for the next node, in blocks that never move.
    Node* NewNode();
    void Unlink(Node* node);
    void Forget(Node* node);

    Node root;
    // nodes[handle - firstHandle]; null for removed nodes. Removing every node starts a new
    // table at the next handle, so a handle of a removed node stays unknown.
    std::vector<Node*> nodes;
    // By the same place: the parent's place (ROOT_SLOT for the invisible root), and the
    // expansion asked for and not applied yet (0 none, else TVE_EXPAND or TVE_COLLAPSE).
    static constexpr std::uint32_t ROOT_SLOT = 0xFFFFFFFF;
    std::vector<std::uint32_t> parentSlots;
    std::vector<std::uint8_t> deferredExpansions;
    static constexpr std::size_t NODES_PER_BLOCK = 256;
    // The nodes of the table, in handle order; a removed node's slot is emptied, and every
    // slot is freed with the table.
    std::vector<std::unique_ptr<Node[]>> nodeBlocks;
    TreeNodeHandle firstHandle = 1;
    std::size_t count = 0;
    std::vector<Node*> unpublished;  // nodes inserted since the last publication
    std::vector<Node*> unlinked;     // nodes inserted since the last linking, in order
    std::vector<Node*> held;         // shown nodes with held changes, each once
    TreeNodeHandle lastInserted = 0;
    std::vector<TreeNodeHandle> expansionOrder;  // deferred expansions, in the order first asked
    ImageListHandle imageList = 0;
    CheckChanging checkChanging;
};

}  // namespace bw
