#include "platform/window/tree_view_model.h"

#include <algorithm>

#include <QIcon>

#include "platform/window/image_store.h"

namespace bw {

namespace {

constexpr unsigned ROLE_DISPLAY = 1;
constexpr unsigned ROLE_DECORATION = 2;
constexpr unsigned ROLE_CHECK_STATE = 4;

QList<int> RolesOf(unsigned roles) {
    QList<int> list;
    if ((roles & ROLE_DISPLAY) != 0) list.append(Qt::DisplayRole);
    if ((roles & ROLE_DECORATION) != 0) list.append(Qt::DecorationRole);
    if ((roles & ROLE_CHECK_STATE) != 0) list.append(Qt::CheckStateRole);
    return list;
}

}  // namespace

TreeViewModel::TreeViewModel() {
    root.handle = TVI_ROOT;
    root.shown = true;
}

TreeViewModel::Node* TreeViewModel::Find(TreeNodeHandle node) const {
    if (node < firstHandle || node - firstHandle >= nodes.size()) return nullptr;
    return nodes[node - firstHandle];
}

TreeViewModel::Node* TreeViewModel::FindParent(TreeNodeHandle node) const {
    if (node == TVI_ROOT || node == 0) return const_cast<Node*>(&root);
    return Find(node);
}

QModelIndex TreeViewModel::IndexOfNode(const Node* node) const {
    if (node == nullptr || node == &root || !node->shown) return {};
    return createIndex(static_cast<int>(node->row), 0, const_cast<Node*>(node));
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

unsigned TreeViewModel::Apply(Node& node, const TreeViewItem& item) {
    unsigned changed = 0;
    if ((item.mask & TVIF_TEXT) != 0) {
        QString text = item.text == nullptr ? QString() : QString::fromUtf16(item.text);
        if (text != node.text) changed |= ROLE_DISPLAY;
        node.text = std::move(text);
    }
    const int image = (item.mask & TVIF_IMAGE) != 0 ? item.image : node.image;
    const int selectedImage =
        (item.mask & TVIF_SELECTEDIMAGE) != 0 ? item.selectedImage : node.selectedImage;
    if (image != node.image || selectedImage != node.selectedImage) {
        changed |= ROLE_DECORATION;
    }
    node.image = image;
    node.selectedImage = selectedImage;
    if ((item.mask & TVIF_PARAM) != 0) node.param = item.param;
    if ((item.mask & TVIF_STATE) != 0 && (item.stateMask & TVIS_STATEIMAGEMASK) != 0) {
        const auto stateImage = static_cast<std::uint8_t>(StateImageIndex(item.state));
        if (stateImage != node.stateImage) changed |= ROLE_CHECK_STATE;
        node.stateImage = stateImage;
    }
    return changed;
}

TreeNodeHandle TreeViewModel::Insert(const TreeViewInsert& insert) {
    Node* parent = FindParent(insert.parent);
    if (parent == nullptr) return 0;
    const std::uint32_t parentSlot =
        parent == &root ? ROOT_SLOT : static_cast<std::uint32_t>(insert.parent - firstHandle);
    Node::Place place = Node::AFTER;
    Node* after = nullptr;
    if (insert.insertAfter == TVI_LAST || insert.insertAfter == 0) {
        place = Node::LAST;
    } else if (insert.insertAfter == TVI_FIRST) {
        place = Node::FIRST;
    } else {
        after = Find(insert.insertAfter);
        if (after == nullptr || parentSlots[insert.insertAfter - firstHandle] != parentSlot) {
            return 0;
        }
    }
    Node* node = NewNode();
    node->handle = firstHandle + nodes.size();
    node->parent = parent;
    node->previous = after;
    node->place = place;
    (void)Apply(*node, insert.item);
    unpublished.push_back(node);
    // A node placed right after the node inserted last, or first below it, has its
    // neighbours at hand (a rebuild or a page's links in page order): linked at once,
    // unless earlier insertions wait, whose order it must keep.
    const bool besideLast = (place == Node::AFTER && insert.insertAfter == lastInserted) ||
                            (place == Node::FIRST && insert.parent == lastInserted);
    if (besideLast && unlinked.empty()) {
        Link(node);
    } else {
        unlinked.push_back(node);
    }
    lastInserted = node->handle;
    nodes.push_back(node);
    parentSlots.push_back(parentSlot);
    deferredExpansions.push_back(0);
    ++count;
    return node->handle;
}

void TreeViewModel::LinkInserted() {
    // The siblings lie anywhere in memory: ask for the nodes, then for their neighbours,
    // ahead of linking them, so that many are on their way at once.
    constexpr std::size_t AHEAD = 8;
    const std::size_t total = unlinked.size();
    for (std::size_t i = 0; i < total; ++i) {
        if (i + 2 * AHEAD < total) __builtin_prefetch(unlinked[i + 2 * AHEAD]);
        if (i + AHEAD < total) {
            const Node* ahead = unlinked[i + AHEAD];
            __builtin_prefetch(ahead->place == Node::AFTER ? ahead->previous : ahead->parent, 1);
        }
        Link(unlinked[i]);
    }
    unlinked.clear();
}

void TreeViewModel::Link(Node* node) {
    Node* parent = node->parent;
    Node* after = node->place == Node::FIRST  ? nullptr
                  : node->place == Node::LAST ? parent->lastChild
                                              : node->previous;
    Node* following = after == nullptr ? parent->firstChild : after->next;
    node->previous = after;
    node->next = following;
    node->place = Node::LINKED;
    (after == nullptr ? parent->firstChild : after->next) = node;
    (following == nullptr ? parent->lastChild : following->previous) = node;
}

bool TreeViewModel::DeferExpansion(TreeNodeHandle handle, WParam action) {
    if (Find(handle) == nullptr) return false;
    std::uint8_t& asked = deferredExpansions[handle - firstHandle];
    if (asked == 0) expansionOrder.push_back(handle);
    asked = static_cast<std::uint8_t>(action);
    return true;
}

std::vector<std::pair<TreeNodeHandle, WParam>> TreeViewModel::TakeDeferredExpansions() {
    std::vector<std::pair<TreeNodeHandle, WParam>> actions;
    actions.reserve(expansionOrder.size());
    for (TreeNodeHandle handle : expansionOrder) {
        if (Find(handle) == nullptr) continue;  // removed meanwhile: nothing to do
        std::uint8_t& asked = deferredExpansions[handle - firstHandle];
        actions.emplace_back(handle, asked);
        asked = 0;
    }
    expansionOrder.clear();
    return actions;
}

void TreeViewModel::ShowAdded(const std::vector<Node*>& added) {
    // A run is a stretch of new siblings: it follows an old sibling (its anchor) or starts
    // the list, and ends before an old sibling or at the end.
    struct Run {
        Node* parent;
        std::size_t anchorRow;  // the anchor's row + 1; 0 when the run starts the list
        std::size_t begin;      // in `ordered`
        std::size_t size;
    };
    std::vector<Node*> ordered;
    std::vector<Run> runs;
    ordered.reserve(added.size());
    for (Node* node : added) {
        if (node->shown) continue;  // placed with an earlier node of its run
        Node* first = node;
        while (first->previous != nullptr && !first->previous->shown) first = first->previous;
        const std::size_t begin = ordered.size();
        for (Node* x = first; x != nullptr && !x->shown; x = x->next) {
            x->shown = true;
            ordered.push_back(x);
        }
        const std::size_t anchorRow = first->previous == nullptr ? 0 : first->previous->row + 1;
        runs.push_back({node->parent, anchorRow, begin, ordered.size() - begin});
    }
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.parent != b.parent ? std::less<Node*>()(a.parent, b.parent)
                                    : a.anchorRow < b.anchorRow;
    });
    for (std::size_t r = 0; r < runs.size();) {
        Node* parent = runs[r].parent;
        const std::vector<Node*>& old = parent->shownChildren;
        const std::size_t firstChanged = runs[r].anchorRow;
        std::size_t end = r;
        std::size_t addedHere = 0;
        for (; end < runs.size() && runs[end].parent == parent; ++end) addedHere += runs[end].size;
        std::vector<Node*> merged;
        merged.reserve(old.size() + addedHere);
        std::size_t taken = 0;
        for (; r < end; ++r) {
            const Run& run = runs[r];
            merged.insert(merged.end(), old.begin() + taken, old.begin() + run.anchorRow);
            taken = run.anchorRow;
            merged.insert(merged.end(), ordered.begin() + run.begin,
                          ordered.begin() + run.begin + run.size);
        }
        merged.insert(merged.end(), old.begin() + taken, old.end());
        // The nodes lie anywhere in memory: ask for them ahead of writing their rows.
        constexpr std::size_t AHEAD = 16;
        for (std::size_t i = firstChanged; i < merged.size(); ++i) {
            if (i + AHEAD < merged.size()) __builtin_prefetch(merged[i + AHEAD], 1);
            merged[i]->row = static_cast<std::uint32_t>(i);
        }
        parent->shownChildren.swap(merged);
    }
}

bool TreeViewModel::Publish() {
    if (unpublished.empty()) return false;
    LinkInserted();
    std::vector<Node*> added;
    added.swap(unpublished);
    emit layoutAboutToBeChanged();
    const QModelIndexList persistent = persistentIndexList();
    ShowAdded(added);
    // Only the nodes that moved among their siblings need their indexes changed: nodes
    // added last leave every other row where it was.
    QModelIndexList before;
    QModelIndexList after;
    constexpr qsizetype AHEAD = 16;
    for (qsizetype i = 0; i < persistent.size(); ++i) {
        if (i + AHEAD < persistent.size()) {
            __builtin_prefetch(persistent[i + AHEAD].internalPointer());
        }
        const QModelIndex& index = persistent[i];
        QModelIndex now = IndexOfNode(static_cast<const Node*>(index.internalPointer()));
        if (now.row() == index.row()) continue;
        before.push_back(index);
        after.push_back(now);
    }
    if (!before.isEmpty()) changePersistentIndexList(before, after);
    emit layoutChanged();
    return true;
}

TreeViewModel::Node* TreeViewModel::NewNode() {
    const std::size_t slot = nodes.size() % NODES_PER_BLOCK;
    if (slot == 0) nodeBlocks.push_back(std::make_unique<Node[]>(NODES_PER_BLOCK));
    return &nodeBlocks.back()[slot];
}

void TreeViewModel::Unlink(Node* node) {
    Node* parent = node->parent;
    (node->previous == nullptr ? parent->firstChild : node->previous->next) = node->next;
    (node->next == nullptr ? parent->lastChild : node->next->previous) = node->previous;
}

void TreeViewModel::Forget(Node* node) {
    for (Node* child = node->firstChild; child != nullptr;) {
        Node* next = child->next;
        Forget(child);
        child = next;
    }
    --count;
    nodes[node->handle - firstHandle] = nullptr;
    *node = Node();
}

bool TreeViewModel::Delete(TreeNodeHandle handle) {
    if (handle == TVI_ROOT || handle == 0) {
        beginResetModel();
        firstHandle += nodes.size();
        nodes.clear();
        parentSlots.clear();
        deferredExpansions.clear();
        nodeBlocks.clear();
        count = 0;
        unpublished.clear();
        unlinked.clear();
        held.clear();
        expansionOrder.clear();
        root.firstChild = root.lastChild = nullptr;
        root.shownChildren.clear();
        endResetModel();
        return true;
    }
    Node* node = Find(handle);
    if (node == nullptr) return false;
    Publish();
    Node* parent = node->parent;
    auto row = static_cast<int>(node->row);
    beginRemoveRows(IndexOfNode(parent), row, row);
    parent->shownChildren.erase(parent->shownChildren.begin() + row);
    for (std::size_t later = static_cast<std::size_t>(row); later < parent->shownChildren.size();
         ++later) {
        parent->shownChildren[later]->row = static_cast<std::uint32_t>(later);
    }
    Unlink(node);
    Forget(node);
    endRemoveRows();
    return true;
}

bool TreeViewModel::Set(const TreeViewItem& item, bool& widthMayChange) {
    widthMayChange = false;
    Node* node = Find(item.node);
    if (node == nullptr) return false;
    // A crawl sets the same check mark again and again: the view hears of real changes only,
    // with their roles, so that a changed check box does not make it measure the rows again.
    // Every picture of the list has its size: another picture takes the room of the first.
    const bool hadPicture = !ImageListPicture(imageList, node->image).isNull();
    const unsigned roles = Apply(*node, item);
    if (!node->shown || roles == 0) return true;
    if (node->heldRoles == 0) held.push_back(node);
    node->heldRoles = static_cast<std::uint8_t>(node->heldRoles | roles);
    widthMayChange = (roles & ROLE_DISPLAY) != 0 ||
                     ((roles & ROLE_DECORATION) != 0 &&
                      hadPicture == ImageListPicture(imageList, node->image).isNull());
    return true;
}

void TreeViewModel::ReportHeldChanges(const QModelIndexList& rowsShown, bool everyRow) {
    std::vector<Node*> changed;
    changed.swap(held);
    auto report = [this](Node* node) {
        if (node->heldRoles == 0) return;  // reported already, or removed meanwhile
        const QModelIndex index = IndexOfNode(node);
        const QList<int> roles = RolesOf(node->heldRoles);
        node->heldRoles = 0;
        emit dataChanged(index, index, roles);
    };
    if (!root.shownChildren.empty()) report(root.shownChildren.front());
    if (everyRow) {
        for (Node* node : changed) report(node);
    } else {
        for (const QModelIndex& row : rowsShown) report(static_cast<Node*>(row.internalPointer()));
    }
    for (Node* node : changed) node->heldRoles = 0;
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

TreeNodeHandle TreeViewModel::FirstChild(TreeNodeHandle handle) {
    LinkInserted();
    const Node* node = FindParent(handle);
    return node == nullptr || node->firstChild == nullptr ? 0 : node->firstChild->handle;
}

TreeNodeHandle TreeViewModel::NextSibling(TreeNodeHandle handle) {
    LinkInserted();
    const Node* node = Find(handle);
    return node == nullptr || node->next == nullptr ? 0 : node->next->handle;
}

TreeNodeHandle TreeViewModel::PreviousSibling(TreeNodeHandle handle) {
    LinkInserted();
    const Node* node = Find(handle);
    return node == nullptr || node->previous == nullptr ? 0 : node->previous->handle;
}

ImageListHandle TreeViewModel::SetImageList(ImageListHandle list) {
    ImageListHandle previous = imageList;
    imageList = list;
    if (!root.shownChildren.empty()) {
        emit dataChanged(index(0, 0, {}), index(rowCount({}) - 1, 0, {}));
    }
    return previous;
}

QModelIndex TreeViewModel::index(int row, int column, const QModelIndex& parent) const {
    const Node* node =
        parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : &root;
    if (column != 0 || row < 0 || static_cast<std::size_t>(row) >= node->shownChildren.size()) {
        return {};
    }
    // The view lays rows out in order and reads each node's flags: ask for the nodes ahead.
    constexpr std::size_t AHEAD = 8;
    const auto at = static_cast<std::size_t>(row);
    if (at + AHEAD < node->shownChildren.size())
        __builtin_prefetch(node->shownChildren[at + AHEAD]);
    return createIndex(row, 0, node->shownChildren[at]);
}

QModelIndex TreeViewModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOfNode(static_cast<const Node*>(child.internalPointer())->parent);
}

int TreeViewModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const Node* node =
        parent.isValid() ? static_cast<const Node*>(parent.internalPointer()) : &root;
    return static_cast<int>(node->shownChildren.size());
}

bool TreeViewModel::hasChildren(const QModelIndex& parent) const { return rowCount(parent) > 0; }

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
    node->stateImage = static_cast<std::uint8_t>(image);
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
