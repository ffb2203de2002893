// The tree control: nodes in sibling order, check-box states, selection notifications,
// hit tests, the click that precedes a check-box toggle, and changed nodes on screen.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QImage>
#include <QTest>
#include <QTreeView>

#include "message_recorder.h"
#include "platform/window/tree_view_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::Received;
using test::ReceivedBy;

class TreeViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Received().clear();
        top = CreateWindowEx(0, test::RecorderClass(), u"Tree", WS_CAPTION, 0, 0, 800, 600, 0, 0);
        panel = CreateWindowEx(0, test::RecorderClass(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 780, 560,
                               top, 0);
        tree = CreateWindowEx(
            WS_EX_STATICEDGE, u"SysTreeView32", u"",
            WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_SHOWSELALWAYS | TVS_HASLINES, 0, 40, 740,
            320, panel, 0);
        ShowWindow(top, SW_SHOW);
        view = qobject_cast<QTreeView*>(WidgetOf(tree));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        DestroyWindow(top);
        test::ProcessEvents();
    }
    TreeNodeHandle Insert(TreeNodeHandle parent, TreeNodeHandle after, const char16_t* text,
                          LParam param, std::uint32_t stateImage = 1) {
        TreeViewInsert insert;
        insert.parent = parent;
        insert.insertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
        insert.item.text = text;
        insert.item.param = param;
        insert.item.state = IndexToStateImageMask(stateImage);
        insert.item.stateMask = TVIS_STATEIMAGEMASK;
        return static_cast<TreeNodeHandle>(
            SendMessage(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LParam>(&insert)));
    }
    std::vector<LParam> ChildParams(TreeNodeHandle parent) {
        std::vector<LParam> params;
        auto node = static_cast<TreeNodeHandle>(
            SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LParam>(parent)));
        for (; node != 0; node = static_cast<TreeNodeHandle>(SendMessage(
                              tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LParam>(node)))) {
            TreeViewItem item;
            item.mask = TVIF_PARAM;
            item.node = node;
            SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item));
            params.push_back(item.param);
        }
        return params;
    }
    WindowHandle top = 0;
    WindowHandle panel = 0;
    WindowHandle tree = 0;
    QTreeView* view = nullptr;
};

TEST_F(TreeViewTest, NodesKeepSiblingOrderWhereverTheyAreInserted) {
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 1, 0);
    TreeNodeHandle b = Insert(site, TVI_FIRST, u"b", 3);
    TreeNodeHandle a = Insert(site, TVI_FIRST, u"a", 2);
    Insert(site, b, u"d", 5);
    Insert(site, b, u"c", 4);
    Insert(site, TVI_LAST, u"e", 6);
    TreeNodeHandle inner = Insert(a, TVI_FIRST, u"a1", 7);
    EXPECT_EQ(ChildParams(site), (std::vector<LParam>{2, 3, 4, 5, 6}));
    EXPECT_EQ(ChildParams(a), std::vector<LParam>{7});
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(static_cast<TreeNodeHandle>(
                  SendMessage(tree, TVM_GETNEXTITEM, TVGN_PARENT, static_cast<LParam>(inner))),
              a);
    EXPECT_EQ(static_cast<TreeNodeHandle>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)), site);
    EXPECT_EQ(Insert(a, b, u"wrong parent", 9), 0u) << "insert-after must be a child of parent";

    EXPECT_EQ(SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LParam>(a)), 1);
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 5) << "a node goes with its subtree";
    EXPECT_EQ(ChildParams(site), (std::vector<LParam>{3, 4, 5, 6}));
    SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LParam>(TVI_ROOT));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 0);
    TreeNodeHandle again = Insert(TVI_ROOT, TVI_FIRST, u"site", 1, 0);
    EXPECT_NE(again, site) << "node handles are not reused";
}

// Nodes reach the view in batches: the expanded and current nodes must stay with their
// nodes when siblings are inserted before them, and expansions asked for before a batch
// is shown apply to the nodes they name.
TEST_F(TreeViewTest, ExpansionAndSelectionStayWithTheirNodesAsSiblingsArrive) {
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto caret = [this] {
        return static_cast<TreeNodeHandle>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    };
    auto expanded = [this](TreeNodeHandle node) {
        return SendMessage(tree, TVM_GETITEMSTATE, node, TVIS_EXPANDED) != 0;
    };
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 1, 0);
    TreeNodeHandle b = Insert(site, TVI_FIRST, u"b", 3);
    TreeNodeHandle b1 = Insert(b, TVI_FIRST, u"b1", 4);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(b));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LParam>(b1));
    ASSERT_EQ(caret(), b1);

    TreeNodeHandle a = Insert(site, TVI_FIRST, u"a", 2);
    Insert(a, TVI_FIRST, u"a1", 5);
    Insert(b, TVI_FIRST, u"b0", 6);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(a));
    SendMessage(tree, TVM_EXPAND, TVE_COLLAPSE, static_cast<LParam>(a));  // the last one counts
    TreeNodeHandle gone = Insert(b, TVI_LAST, u"gone", 7);
    Insert(gone, TVI_FIRST, u"gone1", 8);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(gone));
    EXPECT_EQ(SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LParam>(gone)), 1);
    test::ProcessEvents();

    EXPECT_EQ(caret(), b1);
    EXPECT_TRUE(view->selectionModel()->isSelected(view->currentIndex()));
    EXPECT_EQ(view->currentIndex().row(), 1) << "b1 follows the new b0";
    EXPECT_TRUE(expanded(site));
    EXPECT_TRUE(expanded(b));
    EXPECT_FALSE(expanded(a));
    EXPECT_EQ(ChildParams(b), (std::vector<LParam>{6, 4}));

    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(a));
    SendMessage(tree, TVM_DELETEITEM, 0, static_cast<LParam>(TVI_ROOT));
    TreeViewItem item;
    item.mask = TVIF_PARAM;
    item.node = b1;
    EXPECT_EQ(SendMessage(tree, TVM_GETITEMW, 0, reinterpret_cast<LParam>(&item)), 0)
        << "a removed node's handle is unknown";
    EXPECT_EQ(SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(a)), 0);
}

// The view's rows must follow the sibling lists however a batch of new nodes falls among
// the shown ones: runs at the front, between old siblings, at the end, under new parents.
TEST_F(TreeViewTest, PublishedRowsFollowTheSiblingListsAfterEachBatch) {
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModel* model = view->model();
    std::vector<TreeNodeHandle> parents{Insert(TVI_ROOT, TVI_FIRST, u"0", 0, 0)};
    std::vector<std::vector<TreeNodeHandle>> children(1);
    std::vector<std::u16string> texts;
    std::mt19937 random(7);
    LParam next = 1;
    // Compares the rows under `shown` with the sibling list under `node`, all the way down.
    std::function<void(const QModelIndex&, TreeNodeHandle)> compare = [&](const QModelIndex& shown,
                                                                          TreeNodeHandle node) {
        const std::vector<LParam> siblings = ChildParams(node);
        std::vector<LParam> rows;
        for (int row = 0; row < model->rowCount(shown); ++row)
            rows.push_back(model->data(model->index(row, 0, shown)).toString().toLongLong());
        ASSERT_EQ(rows, siblings);
        auto child = static_cast<TreeNodeHandle>(
            SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, static_cast<LParam>(node)));
        for (int row = 0; child != 0; ++row) {
            compare(model->index(row, 0, shown), child);
            child = static_cast<TreeNodeHandle>(
                SendMessage(tree, TVM_GETNEXTITEM, TVGN_NEXT, static_cast<LParam>(child)));
        }
    };
    for (int batch = 0; batch < 40; ++batch) {
        const int size = 1 + static_cast<int>(random() % 12);
        for (int k = 0; k < size; ++k) {
            const std::size_t p = random() % parents.size();
            std::vector<TreeNodeHandle>& list = children[p];
            const std::size_t at = random() % (list.size() + 1);  // 0: first
            const TreeNodeHandle after = at == 0 ? TVI_FIRST : list[at - 1];
            texts.push_back(QString::number(next).toStdU16String());
            const TreeNodeHandle node = Insert(parents[p], after, texts.back().c_str(), next++);
            ASSERT_NE(node, 0u);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
            if (random() % 4 == 0) {
                parents.push_back(node);
                children.emplace_back();
            }
        }
        // Asking where a node is shows the view every node inserted so far.
        SendMessage(tree, TVM_ENSUREVISIBLE, 0, static_cast<LParam>(parents.front()));
        compare({}, TVI_ROOT);
        if (HasFatalFailure()) return;
    }
}

// Insertions are linked into their sibling lists later, in one pass, unless they go right
// beside the node inserted last: the lists read back must match where each insertion asked
// to go, first, last, after any sibling, old or inserted just before, or beside the last,
// whether they are read between insertions or only at the end.
TEST_F(TreeViewTest, SiblingListsMatchTheInsertionsAskedForBeforeAndAfterLinking) {
    auto previous = [this](TreeNodeHandle node) {
        return static_cast<TreeNodeHandle>(
            SendMessage(tree, TVM_GETNEXTITEM, TVGN_PREVIOUS, static_cast<LParam>(node)));
    };
    std::vector<TreeNodeHandle> parents{Insert(TVI_ROOT, TVI_FIRST, u"0", 0, 0)};
    std::vector<std::vector<TreeNodeHandle>> expected(1);  // each parent's children, in order
    std::vector<std::vector<LParam>> expectedParams(1);
    std::size_t lastParent = 0;  // where the node inserted last went: its parent, its place
    std::size_t lastAt = 0;
    bool lastIsParent = true;
    std::mt19937 random(11);
    LParam next = 1;
    for (int batch = 0; batch < 80; ++batch) {
        const int size = 1 + static_cast<int>(random() % 20);
        for (int k = 0; k < size; ++k) {
            // first, last, after a sibling, after the node inserted last, first below it
            const unsigned choice = random() % 6;
            std::size_t p = random() % parents.size();
            if (next > 1 && choice == 4) p = lastParent;
            if (choice == 5 && lastIsParent) p = parents.size() - 1;
            std::vector<TreeNodeHandle>& list = expected[p];
            std::size_t at = random() % (list.size() + 1);
            if (choice == 0 || (choice == 5 && lastIsParent)) at = 0;
            if (choice == 1) at = list.size();
            if (next > 1 && choice == 4) at = lastAt + 1;
            const TreeNodeHandle after = choice == 1 ? TVI_LAST
                                         : at == 0   ? TVI_FIRST
                                                     : list[at - 1];
            if (p + 1 < parents.size() && !expected[p + 1].empty()) {
                ASSERT_EQ(Insert(parents[p], expected[p + 1].front(), u"x", -1), 0u)
                    << "a sibling under another parent is no place";
            }
            const TreeNodeHandle node = Insert(parents[p], after, u"n", next);
            ASSERT_NE(node, 0u);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), node);
            expectedParams[p].insert(expectedParams[p].begin() + static_cast<std::ptrdiff_t>(at),
                                     next++);
            lastParent = p;
            lastAt = at;
            lastIsParent = random() % 5 == 0;
            if (lastIsParent) {
                parents.push_back(node);
                expected.emplace_back();
                expectedParams.emplace_back();
            }
            if (random() % 7 == 0) {  // read while insertions wait to be linked
                const std::size_t q = random() % parents.size();
                ASSERT_EQ(ChildParams(parents[q]), expectedParams[q]) << "batch " << batch;
            }
        }
        for (std::size_t p = 0; p < parents.size(); ++p) {
            ASSERT_EQ(ChildParams(parents[p]), expectedParams[p]) << "batch " << batch;
            for (std::size_t i = 0; i < expected[p].size(); ++i) {
                ASSERT_EQ(previous(expected[p][i]), i == 0 ? 0 : expected[p][i - 1]);
            }
        }
    }
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), static_cast<LResult>(next));
}

TEST_F(TreeViewTest, StateImagesAreCheckBoxesAndExpansionIsReported) {
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 1, 0);
    TreeNodeHandle page = Insert(site, TVI_FIRST, u"page", 2, 2);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    EXPECT_EQ(SendMessage(tree, TVM_GETITEMSTATE, site, TVIS_EXPANDED),
              static_cast<LResult>(TVIS_EXPANDED));
    EXPECT_EQ(StateImageIndex(static_cast<std::uint32_t>(
                  SendMessage(tree, TVM_GETITEMSTATE, page, TVIS_STATEIMAGEMASK))),
              2u);
    EXPECT_EQ(view->model()->data(view->model()->index(0, 0, {}), Qt::CheckStateRole), QVariant())
        << "a node without a state image has no box";

    TreeViewItem uncheck;
    uncheck.mask = TVIF_STATE;
    uncheck.node = page;
    uncheck.state = IndexToStateImageMask(1);
    uncheck.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&uncheck));
    EXPECT_EQ(StateImageIndex(static_cast<std::uint32_t>(
                  SendMessage(tree, TVM_GETITEMSTATE, page, TVIS_STATEIMAGEMASK))),
              1u);
}

TEST_F(TreeViewTest, SelectingANodeReportsItsParameterByProgramAndByUser) {
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 11, 0);
    TreeNodeHandle page = Insert(site, TVI_FIRST, u"page", 12);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, static_cast<LParam>(site));
    EXPECT_EQ(static_cast<TreeNodeHandle>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), site);
    auto notes = ReceivedBy(panel, WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].notifyCode, TVN_SELCHANGEDW);
    EXPECT_EQ(notes[0].newParam, 11);

    QRect pageRect = view->visualRect(view->model()->index(0, 0, view->model()->index(0, 0, {})));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pageRect.center() + QPoint(20, 0));
    EXPECT_EQ(static_cast<TreeNodeHandle>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), page);
    notes = ReceivedBy(panel, WM_NOTIFY);
    std::vector<int> codes;
    for (const auto& note : notes) codes.push_back(note.notifyCode);
    EXPECT_EQ(codes, (std::vector<int>{TVN_SELCHANGEDW, TVN_SELCHANGEDW, NM_CLICK}));
    EXPECT_EQ(notes[1].newParam, 12);
}

TEST_F(TreeViewTest, ChangedNodesReachTheScreenWheneverTheirWindowPaints) {
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 0, 0);
    std::vector<TreeNodeHandle> pages;
    for (LParam page = 0; page < 100; ++page) {
        pages.push_back(Insert(site, pages.empty() ? TVI_FIRST : pages.back(), u"page", page));
    }
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    UpdateWindow(tree);
    for (int settle = 0; settle < 3; ++settle) test::ProcessEvents();  // nothing left to paint
    QWidget* window = WidgetOf(top);
    const auto onScreen = [&] { return test::ScreenImage(window); };
    const auto rendered = [&] { return test::RenderedImage(window); };
    const auto set = [&](TreeNodeHandle node, std::uint32_t stateImage, const char16_t* text) {
        TreeViewItem change;
        change.mask = TVIF_STATE | (text != nullptr ? TVIF_TEXT : 0);
        change.node = node;
        change.state = IndexToStateImageMask(stateImage);
        change.stateMask = TVIS_STATEIMAGEMASK;
        change.text = text;
        SendMessage(tree, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
    };
    const QImage before = onScreen();
    ASSERT_EQ(before, rendered());

    // Left to the event loop: the first row, a row on screen, a wider text, a row below.
    set(site, 2, nullptr);
    set(pages[1], 2, nullptr);
    set(pages[90], 2, nullptr);
    test::ProcessEvents();
    EXPECT_NE(onScreen(), before);
    EXPECT_EQ(onScreen(), rendered()) << "after the event loop";

    // Painted with another part of the window, the loop not running.
    set(pages[2], 2, u"a page with a much longer name than the others");
    UpdateWindow(panel);
    EXPECT_EQ(onScreen(), rendered()) << "painted with its window";

    // Scrolled into view.
    SendMessage(tree, TVM_ENSUREVISIBLE, 0, static_cast<LParam>(pages[90]));
    test::ProcessEvents();
    EXPECT_EQ(onScreen(), rendered()) << "scrolled into view";
}

namespace clicks {
WindowHandle treeControl = 0;
std::uint32_t stateAtClick = 0;
std::uint32_t hitFlags = 0;
TreeNodeHandle hitNode = 0;
LResult PanelProc(WindowHandle w, MessageId m, WParam wp, LParam lp) {
    if (m == WM_NOTIFY && reinterpret_cast<const NotifyHeader*>(lp)->code == NM_CLICK) {
        Point where = GetMessagePos();
        if (ScreenToClient(treeControl, where)) {
            TreeViewHitTest test;
            test.pt = where;
            SendMessage(treeControl, TVM_HITTEST, 0, reinterpret_cast<LParam>(&test));
            hitFlags = test.flags;
            hitNode = test.node;
            stateAtClick = static_cast<std::uint32_t>(
                SendMessage(treeControl, TVM_GETITEMSTATE, test.node, TVIS_STATEIMAGEMASK));
        }
    }
    return test::RecordingProc(w, m, wp, lp);
}
}  // namespace clicks

TEST_F(TreeViewTest, TheColumnFitsTheWidestTextAsTextsChange) {
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 0, 0);
    TreeNodeHandle page = Insert(site, TVI_FIRST, u"page", 1);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    test::ProcessEvents();
    const int narrow = view->columnWidth(0);

    TreeViewItem change;
    change.mask = TVIF_TEXT;
    change.node = page;
    change.text = u"a page with a much longer name than the others";
    SendMessage(tree, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
    test::ProcessEvents();
    const int wide = view->columnWidth(0);
    EXPECT_GT(wide, narrow);

    // Another picture and another check mark leave the width as it was.
    change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
    change.image = change.selectedImage = 3;
    change.state = IndexToStateImageMask(2);
    change.stateMask = TVIS_STATEIMAGEMASK;
    SendMessage(tree, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
    test::ProcessEvents();
    EXPECT_EQ(view->columnWidth(0), wide);

    change.mask = TVIF_TEXT;
    change.text = u"short";
    SendMessage(tree, TVM_SETITEMW, 0, reinterpret_cast<LParam>(&change));
    test::ProcessEvents();
    EXPECT_LT(view->columnWidth(0), wide);
}

TEST_F(TreeViewTest, ClickOnACheckBoxHitsTheStateIconBeforeTheBoxToggles) {
    TreeNodeHandle site = Insert(TVI_ROOT, TVI_FIRST, u"site", 1, 0);
    TreeNodeHandle page = Insert(site, TVI_FIRST, u"page", 2, 2);
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, static_cast<LParam>(site));
    UpdateWindow(tree);  // paints the new nodes
    clicks::treeControl = tree;
    clicks::hitNode = 0;
    SetWindowProc(panel, clicks::PanelProc);

    QModelIndex pageIndex = view->model()->index(0, 0, view->model()->index(0, 0, {}));
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = view->visualRect(pageIndex);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());

    EXPECT_EQ(clicks::hitNode, page);
    EXPECT_EQ(clicks::hitFlags, TVHT_ONITEMSTATEICON);
    EXPECT_EQ(StateImageIndex(clicks::stateAtClick), 2u) << "NM_CLICK comes before the toggle";
    EXPECT_EQ(StateImageIndex(static_cast<std::uint32_t>(
                  SendMessage(tree, TVM_GETITEMSTATE, page, TVIS_STATEIMAGEMASK))),
              1u);

    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      option.rect.topRight() + QPoint(-2, option.rect.height() / 2));
    EXPECT_NE(clicks::hitFlags, TVHT_ONITEMSTATEICON);
}

}  // namespace
}  // namespace bw
