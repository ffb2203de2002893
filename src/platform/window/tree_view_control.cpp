// "SysTreeView32": a tree with optional check boxes (TVS_CHECKBOXES), a view over a
// TreeViewModel. It reports TVN_SELCHANGEDW when the current node changes (by the user
// or TVM_SELECTITEM), NM_CLICK on a mouse click before a click on a check box toggles it,
// and NM_TVSTATEIMAGECHANGING before a click or key of the user's changes a check box.
// Repaints asked for with UpdateWindow are spaced so that a crawl that inserts and
// repaints per node keeps a constant cost per node; new nodes reach the view in batches,
// before it paints, takes input or is asked about a node's place, and changed nodes just
// before its window paints, for the rows on screen only.

#include <algorithm>

#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include "platform/window/control_factories.h"
#include "platform/window/tree_view_messages.h"
#include "platform/window/tree_view_model.h"
#include "platform/window/window_api.h"

namespace bw {

void RecordMousePosition(const QPoint& globalPosition);

namespace {

inline constexpr qint64 MINIMUM_REPAINT_SPACING_MS = 40;

class TreeItemDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void Prepare(QStyleOptionViewItem* option, const QModelIndex& index) const {
        initStyleOption(option, index);
    }
};

class TreeWidget final : public QTreeView {
  public:
    TreeWidget(WindowHandle handle, QWidget* parent) : QTreeView(parent), handle(handle) {}

    TreeViewHitTest HitTest(QPoint point) {
        TreeViewHitTest result;
        result.pt = {point.x(), point.y()};
        QModelIndex index = indexAt(point);
        auto* model = static_cast<TreeViewModel*>(this->model());
        if (!index.isValid()) {
            result.flags = TVHT_NOWHERE;
            return result;
        }
        result.node = model->HandleOf(index);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        static_cast<TreeItemDelegate*>(itemDelegate())->Prepare(&option, index);
        if (point.x() < option.rect.left()) {
            result.flags = TVHT_ONITEMINDENT;
        } else if ((option.features & QStyleOptionViewItem::HasCheckIndicator) != 0 &&
                   style()
                       ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this)
                       .contains(point)) {
            result.flags = TVHT_ONITEMSTATEICON;
        } else if ((option.features & QStyleOptionViewItem::HasDecoration) != 0 &&
                   style()
                       ->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this)
                       .contains(point)) {
            result.flags = TVHT_ONITEMICON;
        } else {
            QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
            int textRight = text.left() + option.fontMetrics.horizontalAdvance(option.text) + 4;
            result.flags = point.x() <= textRight ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
        }
        return result;
    }

    // A repaint lays out every shown node, so repaints are spaced by at least three times
    // the last one's cost: they take at most a quarter of a crawl's time however large
    // the tree grows.
    void PaintNow() {
        if (sinceRepaint.isValid() && sinceRepaint.elapsed() < repaintSpacing) {
            // One asked-for update of the whole view is enough until it has painted.
            if (!updateAsked) viewport()->update();
            updateAsked = true;
            return;
        }
        QElapsedTimer cost;
        cost.start();
        FitColumn();
        viewport()->repaint();
        repaintSpacing = std::max(MINIMUM_REPAINT_SPACING_MS, 3 * cost.elapsed());
        sinceRepaint.start();
    }

    // The rows the viewport shows, top to bottom; none while the view is hidden.
    QModelIndexList RowsOnScreen() {
        QModelIndexList rows;
        if (!isVisible()) return rows;
        const int height = viewport()->height();
        for (QModelIndex row = indexAt(QPoint(0, 0));
             row.isValid() && visualRect(row).top() < height; row = indexBelow(row)) {
            rows.push_back(row);
        }
        return rows;
    }

    // The column is as wide as the widest node. Measuring the nodes on every change of one
    // costs a crawl of a large site most of its time, so a change only marks the width stale;
    // it is measured again before the next paint asked for, or once the event loop runs.
    void MarkWidthStale() {
        if (widthStale) return;
        widthStale = true;
        QTimer::singleShot(0, this, [this] { FitColumn(); });
    }

  protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::Paint) updateAsked = false;
        return QTreeView::viewportEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            RecordMousePosition(event->globalPosition().toPoint());
            NotifyHeader header;
            header.code = NM_CLICK;
            NotifyParent(handle, header);
        }
        QTreeView::mouseReleaseEvent(event);
    }

  private:
    void FitColumn() {
        if (!widthStale) return;
        widthStale = false;
        resizeColumnToContents(0);
    }

    WindowHandle handle;
    bool widthStale = false;
    bool updateAsked = false;  // a whole-view update is posted and not painted yet
    QElapsedTimer sinceRepaint;
    qint64 repaintSpacing = MINIMUM_REPAINT_SPACING_MS;
};

TreeViewItem DescribeNode(const TreeViewModel& model, TreeNodeHandle node) {
    TreeViewItem item;
    item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    item.node = node;
    item.param = model.ParamOf(node);
    item.state = model.StateImageBits(node);
    item.stateMask = TVIS_STATEIMAGEMASK;
    return item;
}

class TreeViewControl final : public TextlessControl, public QObject {
  public:
    explicit TreeViewControl(const ControlContext& context)
        : handle(context.handle), tree(new TreeWidget(context.handle, context.parentWidget)) {
        tree->setModel(&model);
        tree->setItemDelegate(new TreeItemDelegate(tree));
        tree->setHeaderHidden(true);
        tree->setUniformRowHeights(true);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tree->setIconSize(QSize(16, 16));
        tree->setRootIsDecorated(true);
        tree->header()->setStretchLastSection(false);
        for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
            QObject::connect(&model, changed, tree, [this] { tree->MarkWidthStale(); });
        }
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, tree,
                         [this] { tree->MarkWidthStale(); });
        QObject::connect(&model, &QAbstractItemModel::modelReset, tree,
                         [this] { tree->MarkWidthStale(); });
        // Changes through SetItem mark the width themselves, as far as it may change.
        QObject::connect(&model, &QAbstractItemModel::dataChanged, tree,
                         [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                             if (roles.isEmpty() || roles.contains(Qt::DisplayRole)) {
                                 tree->MarkWidthStale();
                             }
                         });
        QObject::connect(tree, &QTreeView::expanded, tree, [this] { tree->MarkWidthStale(); });
        QObject::connect(tree, &QTreeView::collapsed, tree, [this] { tree->MarkWidthStale(); });
        model.OnUserCheckChanging([this](TreeNodeHandle node, int oldImage, int newImage) {
            TreeViewStateImageChanging notify;
            notify.header.code = NM_TVSTATEIMAGECHANGING;
            notify.node = node;
            notify.oldStateImage = oldImage;
            notify.newStateImage = newImage;
            NotifyParent(handle, notify.header);
        });
        QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
                         [this](const QModelIndex& now, const QModelIndex& before) {
                             ReportSelection(before, now);
                         });
        // New nodes reach the view before it paints or takes input.
        tree->installEventFilter(this);
        tree->viewport()->installEventFilter(this);
    }
    ~TreeViewControl() override { tree->setModel(nullptr); }

    QWidget* Widget() override { return tree; }
    void PaintNow() override {
        ReportHeldChanges();
        tree->PaintNow();
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == watchedWindow && watched != tree) {
            // The window is about to paint what is marked, the tree's rows among it.
            if (event->type() == QEvent::UpdateRequest) ReportHeldChanges();
            return false;
        }
        PublishNodes();
        ReportHeldChanges();
        return false;
    }

    bool Handle(MessageId message, WParam wParam, LParam lParam, LResult& result) override {
        result = 0;
        switch (message) {
            case TVM_INSERTITEMW:
                if (lParam != 0) {
                    result = static_cast<LResult>(
                        model.Insert(*reinterpret_cast<const TreeViewInsert*>(lParam)));
                }
                return true;
            case TVM_DELETEITEM:
                if (static_cast<TreeNodeHandle>(lParam) != TVI_ROOT && lParam != 0) PublishNodes();
                result = model.Delete(static_cast<TreeNodeHandle>(lParam)) ? 1 : 0;
                return true;
            case TVM_EXPAND:
                result = Expand(wParam, static_cast<TreeNodeHandle>(lParam)) ? 1 : 0;
                return true;
            case TVM_GETCOUNT:
                result = static_cast<LResult>(model.Count());
                return true;
            case TVM_SETIMAGELIST:
                result =
                    static_cast<LResult>(model.SetImageList(static_cast<ImageListHandle>(lParam)));
                return true;
            case TVM_GETNEXTITEM:
                result =
                    static_cast<LResult>(NextItem(wParam, static_cast<TreeNodeHandle>(lParam)));
                return true;
            case TVM_SELECTITEM:
                result = Select(wParam, static_cast<TreeNodeHandle>(lParam)) ? 1 : 0;
                return true;
            case TVM_ENSUREVISIBLE:
                PublishNodes();
                if (model.Contains(static_cast<TreeNodeHandle>(lParam))) {
                    tree->scrollTo(model.IndexOf(static_cast<TreeNodeHandle>(lParam)));
                    result = 1;
                }
                return true;
            case TVM_HITTEST:
                PublishNodes();
                if (lParam != 0) {
                    auto* test = reinterpret_cast<TreeViewHitTest*>(lParam);
                    *test = tree->HitTest(QPoint(test->pt.x, test->pt.y));
                    result = static_cast<LResult>(test->node);
                }
                return true;
            case TVM_GETITEMSTATE:
                result = static_cast<LResult>(State(static_cast<TreeNodeHandle>(wParam)) &
                                              static_cast<std::uint32_t>(lParam));
                return true;
            case TVM_GETITEMW:
                result = lParam != 0 && model.Get(*reinterpret_cast<TreeViewItem*>(lParam)) ? 1 : 0;
                return true;
            case TVM_SETITEMW:
                result =
                    lParam != 0 && SetItem(*reinterpret_cast<const TreeViewItem*>(lParam)) ? 1 : 0;
                return true;
            default:
                return false;
        }
    }

  private:
    // Publishes the nodes inserted since the last time, then expands or collapses the
    // nodes that were asked for meanwhile.
    void PublishNodes() {
        if (!model.Publish()) return;
        for (const auto& [node, action] : model.TakeDeferredExpansions()) {
            ApplyExpansion(action, node);
        }
    }

    bool SetItem(const TreeViewItem& item) {
        const bool heldBefore = model.HoldsChanges();
        bool widthMayChange = false;
        if (!model.Set(item, widthMayChange)) return false;
        if (widthMayChange) tree->MarkWidthStale();
        if (!heldBefore && model.HoldsChanges()) AskForPaint();
        return true;
    }

    // A change the view heard of at once would have its row marked and its window asked to
    // paint; the held changes get the same request, and are reported when the window
    // paints (on the request or earlier).
    void AskForPaint() {
        QWidget* window = tree->window();
        if (window != watchedWindow) {
            if (watchedWindow != nullptr) watchedWindow->removeEventFilter(this);
            window->installEventFilter(this);
            watchedWindow = window;
        }
        if (tree->isVisible()) {
            QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }

    // Tells the view of the changes held for the rows it shows; with assistive technology
    // listening, of every change, which it reports to them.
    void ReportHeldChanges() {
        if (!model.HoldsChanges()) return;
        model.ReportHeldChanges(tree->RowsOnScreen(), QAccessible::isActive());
    }

    // Waits for the next publication while nodes are unpublished, so that an expanded node
    // has its children in the view.
    bool Expand(WParam action, TreeNodeHandle node) {
        if (model.HasUnpublished()) return model.DeferExpansion(node, action);
        if (!model.Contains(node)) return false;
        ApplyExpansion(action, node);
        return true;
    }

    void ApplyExpansion(WParam action, TreeNodeHandle node) {
        QModelIndex index = model.IndexOf(node);
        if (!index.isValid()) return;
        if (action == TVE_EXPAND) tree->expand(index);
        if (action == TVE_COLLAPSE) tree->collapse(index);
    }

    std::uint32_t State(TreeNodeHandle node) {
        if (!model.Contains(node)) return 0;
        PublishNodes();
        QModelIndex index = model.IndexOf(node);
        std::uint32_t state = model.StateImageBits(node);
        if (tree->isExpanded(index)) state |= TVIS_EXPANDED;
        if (tree->selectionModel()->isSelected(index)) state |= TVIS_SELECTED;
        return state;
    }

    TreeNodeHandle NextItem(WParam relation, TreeNodeHandle node) {
        switch (relation) {
            case TVGN_ROOT:
                return model.FirstChild(TVI_ROOT);
            case TVGN_NEXT:
                return model.NextSibling(node);
            case TVGN_PREVIOUS:
                return model.PreviousSibling(node);
            case TVGN_PARENT:
                return model.Parent(node);
            case TVGN_CHILD:
                return model.FirstChild(node);
            case TVGN_CARET:
                return model.HandleOf(tree->currentIndex());
            default:
                return 0;
        }
    }

    bool Select(WParam relation, TreeNodeHandle node) {
        if (relation != TVGN_CARET) return false;
        if (node == 0) {
            tree->setCurrentIndex({});
            return true;
        }
        if (!model.Contains(node)) return false;
        PublishNodes();
        tree->setCurrentIndex(model.IndexOf(node));
        return true;
    }

    void ReportSelection(const QModelIndex& before, const QModelIndex& now) {
        TreeViewNotify notify;
        notify.header.code = TVN_SELCHANGEDW;
        notify.itemOld = DescribeNode(model, model.HandleOf(before));
        notify.itemNew = DescribeNode(model, model.HandleOf(now));
        NotifyParent(handle, notify.header);
    }

    WindowHandle handle;
    TreeViewModel model;
    TreeWidget* tree;
    QPointer<QWidget> watchedWindow;  // the tree's window, whose paints report held changes
};

}  // namespace

std::unique_ptr<BuiltinControl> MakeTreeViewControl(const ControlContext& context) {
    return std::make_unique<TreeViewControl>(context);
}

}  // namespace bw
