#pragma once
// Internal: the nodes of one tree control, as a Qt item model for its view.
// Finding a node by handle is O(1); inserting or removing a node anywhere among its
// siblings, and the row lookups of the view, cost a bounded amount up to large trees
// (TreeChildren keeps the siblings in blocks).

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <QAbstractItemModel>
#include <QString>

#include "platform/window/tree_children.h"
#include "platform/window/tree_view_messages.h"

namespace bw {

class TreeViewModel final : public QAbstractItemModel {
  public:
    TreeViewModel();

    // Answers the new node, or 0 when parent or insertAfter is not a node of this tree
    // (insertAfter must be a child of parent, TVI_FIRST or TVI_LAST).
    TreeNodeHandle Insert(const TreeViewInsert& insert);
    // Removes the node and everything below it; TVI_ROOT removes every node.
    bool Delete(TreeNodeHandle node);
    bool Set(const TreeViewItem& item);
    bool Get(TreeViewItem& item) const;
    // State image bits of the node (0 when there is no such node).
    std::uint32_t StateImageBits(TreeNodeHandle node) const;
    std::size_t Count() const { return nodes.size(); }
    bool Contains(TreeNodeHandle node) const { return nodes.count(node) != 0; }

    TreeNodeHandle Parent(TreeNodeHandle node) const;
    TreeNodeHandle FirstChild(TreeNodeHandle node) const;  // TVI_ROOT or 0: the first root
    TreeNodeHandle NextSibling(TreeNodeHandle node) const;
    TreeNodeHandle PreviousSibling(TreeNodeHandle node) const;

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
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Node {
        TreeNodeHandle handle = 0;
        Node* parent = nullptr;
        TreeChildren<Node> children;
        TreeChildren<Node>::Place place;  // among the parent's children
        QString text;
        int image = 0;
        int selectedImage = 0;
        LParam param = 0;
        std::uint32_t stateImage = 0;  // 0 none, 1 unchecked, 2 checked
    };

    Node* Find(TreeNodeHandle node) const;
    Node* FindParent(TreeNodeHandle node) const;  // TVI_ROOT and 0 are the invisible root
    std::size_t RowOf(const Node* node) const;
    QModelIndex IndexOfNode(const Node* node) const;
    void Apply(Node& node, const TreeViewItem& item);
    void Forget(Node* node);
    static TreeChildren<Node>::Place& PlaceOf(Node* node) { return node->place; }

    Node root;
    std::unordered_map<TreeNodeHandle, std::unique_ptr<Node>> nodes;
    TreeNodeHandle nextHandle = 1;
    ImageListHandle imageList = 0;
    CheckChanging checkChanging;
};

}  // namespace bw
