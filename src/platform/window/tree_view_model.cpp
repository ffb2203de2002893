#include "platform/window/tree_view_model.h"

#include <algorithm>

#include <QIcon>

#include "platform/window/image_store.h"

namespace bw {

TreeViewModel::TreeViewModel() { root.handle = TVI_ROOT; }

TreeViewModel::Node* TreeViewModel::Find(TreeNodeHandle node) const {
    auto found = nodes.find(node);
    return found == nodes.end() ? nullptr : found->second.get();
}

TreeViewModel::Node* TreeViewModel::FindParent(TreeNodeHandle node) const {
    if (node == TVI_ROOT || node == 0) return const_cast<Node*>(&root);
    return Find(node);
}

std::size_t TreeViewModel::RowOf(const Node* node) const {
    return node->parent->children.RowOf(node->place);
}

QModelIndex TreeViewModel::IndexOfNode(const Node* node) const {
    if (node == nullptr || node == &root) return {};
    return createIndex(static_cast<int>(RowOf(node)), 0, const_cast<Node*>(node));
}

QModelIndex TreeViewModel::IndexOf(TreeNodeHandle node) const { return IndexOfNode(Find(node)); }

TreeNodeHandle TreeViewModel::HandleOf(const QModelIndex& index) const {
    if (!index.isValid()) return 0;
    return static_cast<const Node*>(index.internalPointer())->handle;
}

LParam TreeViewModel::ParamOf(TreeNodeHandle node) const {
    const Node* found = Find(node);
    return found == nullptr ? 0 : found->param;
}

void TreeViewModel::Apply(Node& node, const TreeViewItem& item) {
    if ((item.mask & TVIF_TEXT) != 0) {
        node.text = item.text == nullptr ? QString() : QString::fromUtf16(item.text);
    }
    if ((item.mask & TVIF_IMAGE) != 0) node.image = item.image;
    if ((item.mask & TVIF_SELECTEDIMAGE) != 0) node.selectedImage = item.selectedImage;
    if ((item.mask & TVIF_PARAM) != 0) node.param = item.param;
    if ((item.mask & TVIF_STATE) != 0 && (item.stateMask & TVIS_STATEIMAGEMASK) != 0) {
        node.stateImage = StateImageIndex(item.state);
    }
}

TreeNodeHandle TreeViewModel::Insert(const TreeViewInsert& insert) {
    Node* parent = FindParent(insert.parent);
    if (parent == nullptr) return 0;
    std::size_t position = parent->children.size();
    if (insert.insertAfter == TVI_FIRST) {
        position = 0;
    } else if (insert.insertAfter != TVI_LAST && insert.insertAfter != 0) {
        Node* sibling = Find(insert.insertAfter);
        if (sibling == nullptr || sibling->parent != parent) return 0;
        position = RowOf(sibling) + 1;
    }
    auto node = std::make_unique<Node>();
    node->handle = nextHandle++;
    node->parent = parent;
    Apply(*node, insert.item);
    beginInsertRows(IndexOfNode(parent), static_cast<int>(position), static_cast<int>(position));
    parent->children.Insert(position, node.get(), PlaceOf);
    TreeNodeHandle handle = node->handle;
    nodes.emplace(handle, std::move(node));
    endInsertRows();
    return handle;
}

void TreeViewModel::Forget(Node* node) {
    node->children.ForEach([this](Node* child) { Forget(child); });
    nodes.erase(node->handle);
}

bool TreeViewModel::Delete(TreeNodeHandle handle) {
    if (handle == TVI_ROOT || handle == 0) {
        beginResetModel();
        nodes.clear();
        root.children.Clear();
        endResetModel();
        return true;
    }
    Node* node = Find(handle);
    if (node == nullptr) return false;
    Node* parent = node->parent;
    auto row = static_cast<int>(RowOf(node));
    beginRemoveRows(IndexOfNode(parent), row, row);
    parent->children.Erase(node->place, PlaceOf);
    Forget(node);
    endRemoveRows();
    return true;
}

bool TreeViewModel::Set(const TreeViewItem& item) {
    Node* node = Find(item.node);
    if (node == nullptr) return false;
    Apply(*node, item);
    QModelIndex index = IndexOfNode(node);
    emit dataChanged(index, index);
    return true;
}

bool TreeViewModel::Get(TreeViewItem& item) const {
    const Node* node = Find(item.node);
    if (node == nullptr) return false;
    if ((item.mask & TVIF_TEXT) != 0 && item.textBuffer != nullptr && item.textCapacity > 0) {
        auto length = std::min<qsizetype>(node->text.size(), item.textCapacity - 1);
        std::copy_n(node->text.utf16(), length, item.textBuffer);
        item.textBuffer[length] = u'\0';
    }
    if ((item.mask & TVIF_IMAGE) != 0) item.image = node->image;
    if ((item.mask & TVIF_SELECTEDIMAGE) != 0) item.selectedImage = node->selectedImage;
    if ((item.mask & TVIF_PARAM) != 0) item.param = node->param;
    if ((item.mask & TVIF_STATE) != 0) {
        item.state = IndexToStateImageMask(node->stateImage) & item.stateMask;
    }
    return true;
}

std::uint32_t TreeViewModel::StateImageBits(TreeNodeHandle handle) const {
    const Node* node = Find(handle);
    return node == nullptr ? 0 : IndexToStateImageMask(node->stateImage);
}

TreeNodeHandle TreeViewModel::Parent(TreeNodeHandle handle) const {
    const Node* node = Find(handle);
    return node == nullptr || node->parent == &root ? 0 : node->parent->handle;
}

TreeNodeHandle TreeViewModel::FirstChild(TreeNodeHandle handle) const {
    const Node* node = FindParent(handle);
    return node == nullptr || node->children.empty() ? 0 : node->children.at(0)->handle;
}

TreeNodeHandle TreeViewModel::NextSibling(TreeNodeHandle handle) const {
    const Node* node = Find(handle);
    if (node == nullptr) return 0;
    std::size_t row = RowOf(node) + 1;
    return row < node->parent->children.size() ? node->parent->children.at(row)->handle : 0;
}

TreeNodeHandle TreeViewModel::PreviousSibling(TreeNodeHandle handle) const {
    const Node* node = Find(handle);
    if (node == nullptr) return 0;
    std::size_t row = RowOf(node);
    return row > 0 ? node->parent->children.at(row - 1)->handle : 0;
}

ImageListHandle TreeViewModel::SetImageList(ImageListHandle list) {
    ImageListHandle previous = imageList;
    imageList = list;
    if (!root.children.empty()) {
        emit dataChanged(index(0, 0, {}), index(rowCount({}) - 1, 0, {}));
    }
    return previous;
}

QModelIndex TreeViewModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node =
        parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : &root;
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= node->children.size()) {
        return {};
    }
    return createIndex(row, 0, node->children.at(static_cast<std::size_t>(row)));
}

QModelIndex TreeViewModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOfNode(static_cast<const Node*>(child.internalPointer())->parent);
}

int TreeViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const Node* node =
        parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : &root;
    return static_cast<int>(node->children.size());
}

int TreeViewModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TreeViewModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto* node = static_cast<const Node*>(index.internalPointer());
    switch (role) {
        case Qt::DisplayRole:
            return node->text;
        case Qt::DecorationRole: {
            QPixmap picture = ImageListPicture(imageList, node->image);
            return picture.isNull() ? QVariant() : QVariant(QIcon(picture));
        }
        case Qt::CheckStateRole:
            if (node->stateImage == 0) return {};
            return node->stateImage == 2 ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
    }
}

bool TreeViewModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::CheckStateRole) return false;
    auto* node = static_cast<Node*>(index.internalPointer());
    if (node->stateImage == 0) return false;
    std::uint32_t image = value.toInt() == Qt::Checked ? 2 : 1;
    if (checkChanging) {
        checkChanging(node->handle, static_cast<int>(node->stateImage), static_cast<int>(image));
    }
    node->stateImage = image;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TreeViewModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (static_cast<const Node*>(index.internalPointer())->stateImage != 0) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

}  // namespace bw
