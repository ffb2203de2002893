// The tree control kept in step with the site tree: mirrored insertions, check boxes and
// pictures that follow the model, Rebuild's order and expansion, and the count check.

#include <random>

#include <gtest/gtest.h>

#include "panel_fixture.h"
#include "platform/window/window_api.h"
#include "ui_support/ui_actions.h"

namespace bw::test {
namespace {

class SiteTreeViewTest : public PanelFixture {
  protected:
    WindowHandle Control() const { return Window(SiteMapPanel::TREE); }

    // The model's children of an item, in sibling order.
    std::vector<std::uint32_t> ModelChildren(std::uint32_t parent) {
        std::vector<std::uint32_t> children;
        const TreeItem& item = tree().item(parent);
        for (std::uint32_t x = item.hasChildren == 1 ? item.firstChild : 0; x != 0;
             x = tree().item(x).hasNextSibling == 1 ? tree().item(x).nextSibling : 0) {
            children.push_back(x);
        }
        return children;
    }

    // Compares the control's nodes below `node` with the model's items below `index`:
    // same order, same parameter, text and picture, and every item with children
    // expanded unless it lies at level 100 or deeper. Answers the nodes compared.
    std::uint32_t ExpectShownAsModel(TreeNodeHandle node, std::uint32_t index, int level) {
        EXPECT_EQ(NodeParam(Control(), node), static_cast<LParam>(index));
        EXPECT_EQ(tree().item(index).node, node);
        EXPECT_EQ(NodeText(Control(), node), tree().item(index).name);
        EXPECT_EQ(NodeImage(Control(), node), static_cast<int>(tree().item(index).image));
        std::vector<TreeNodeHandle> nodes = ChildNodes(Control(), node);
        std::vector<std::uint32_t> items = ModelChildren(index);
        EXPECT_EQ(nodes.size(), items.size()) << "children of item " << index;
        if (!items.empty()) {
            EXPECT_EQ(NodeExpanded(Control(), node), level < SiteTreeView::MAX_EXPANDED_DEPTH)
                << "item " << index << " at level " << level;
        }
        std::uint32_t compared = 1;
        for (std::size_t i = 0; i < std::min(nodes.size(), items.size()); ++i) {
            compared += ExpectShownAsModel(nodes[i], items[i], level + 1);
        }
        return compared;
    }
    void ExpectWholeTreeShown() {
        std::vector<TreeNodeHandle> roots = ChildNodes(Control(), TVI_ROOT);
        ASSERT_EQ(roots.size(), 1u);
        EXPECT_EQ(ExpectShownAsModel(roots[0], tree().root(), 1), tree().count());
        EXPECT_EQ(SendMessage(Control(), TVM_GETCOUNT, 0, 0), static_cast<LResult>(tree().count()));
    }
    void Add(std::u16string_view name, std::uint32_t parent, std::uint32_t after, ItemKind kind,
             std::uint32_t& index) {
        ItemImage image =
            kind == ItemKind::PAGE ? ItemImage::IMAGE_PAGE_LISTED : ItemImage::IMAGE_BRANCH;
        ASSERT_TRUE(
            tree().AddItem({.name = name,
                            .parent = parent,
                            .after = after,
                            .kind = kind,
                            .state = kind == ItemKind::PAGE ? PageState::LISTED : PageState::NONE,
                            .image = image},
                           index));
    }
};

TEST_F(SiteTreeViewTest, MirroredInsertionsFollowTheModelOrderAndExpandTheirParent) {
    // Filed out of order: each page lands before, between or after its siblings.
    File(u"/docs/zeta.html", AddressOrigin::FROM_LINK);
    File(u"/docs/alpha.html", AddressOrigin::FROM_LINK);
    File(u"/docs/middle.html", AddressOrigin::FROM_LINK);
    File(u"/aaa/first.html", AddressOrigin::FROM_LINK);
    EXPECT_TRUE(messageBoxes->boxes().empty());
    ExpectWholeTreeShown();
    std::vector<std::u16string> names;
    for (TreeNodeHandle node : ChildNodes(Control(), NodeOf(docs))) {
        names.push_back(NodeText(Control(), node));
    }
    EXPECT_EQ(names, (std::vector<std::u16string>{u"api", u"alpha.html", u"guide.html",
                                                  u"middle.html", u"zeta.html"}));
    EXPECT_TRUE(NodeExpanded(Control(), NodeOf(Find(u"aaa"))));
}

TEST_F(SiteTreeViewTest, CheckBoxesAndPicturesFollowTheModel) {
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(guide)), 1u);  // a link: not in the map
    EXPECT_EQ(NodeImage(Control(), NodeOf(guide)),
              static_cast<int>(ItemImage::IMAGE_PAGE_UNREACHED));
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(home)), 2u);
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(site)), 2u);

    ASSERT_TRUE(tree().ConfirmPage(guide));
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(guide)), 2u);
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(docs)), 2u);
    EXPECT_EQ(NodeImage(Control(), NodeOf(guide)), static_cast<int>(ItemImage::IMAGE_PAGE_REACHED));

    ASSERT_TRUE(tree().ApplyToBranch(docs, EditKind::CHECK, 2));
    for (std::uint32_t index : {docs, api, apiIndex, guide}) {
        EXPECT_EQ(NodeCheckImage(Control(), NodeOf(index)), 1u) << index;
    }
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(home)), 2u);
}

TEST_F(SiteTreeViewTest, RebuildShowsASortedListingInModelOrderWithEveryParentExpanded) {
    // A listing crawl: unmirrored items appended in listing order, then sorted.
    ASSERT_TRUE(tree().CreateSite(u"www.example.test", false));
    std::mt19937 random(7);
    std::vector<std::uint32_t> branches{tree().root()};
    std::vector<std::uint32_t> lastChild(1, 0);
    for (int i = 0; i < 400; ++i) {
        std::size_t parentSlot = random() % branches.size();
        bool branch = random() % 4 == 0;
        std::u16string name = u"n";
        for (unsigned v = random() % 100000; v != 0; v /= 10)
            name += static_cast<char16_t>(u'0' + v % 10);
        if (!branch) name += u".html";
        std::uint32_t index = 0;
        Add(name, branches[parentSlot], lastChild[parentSlot],
            branch ? ItemKind::BRANCH : ItemKind::PAGE, index);
        lastChild[parentSlot] = index;
        if (branch) {
            branches.push_back(index);
            lastChild.push_back(0);
        }
    }
    tree().Sort();
    ASSERT_TRUE(panel->Rebuild());
    EXPECT_TRUE(messageBoxes->boxes().empty());
    ExpectWholeTreeShown();
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(tree().root())), 0u) << "the SITE node has no box";
    EXPECT_EQ(NodeCheckImage(Control(), NodeOf(ModelChildren(tree().root()).front())), 1u);
}

TEST_F(SiteTreeViewTest, RebuildLeavesLevelsFromTheHundredthCollapsed) {
    ASSERT_TRUE(tree().CreateSite(u"www.example.test", false));
    std::uint32_t parent = tree().root();
    for (int level = 2; level <= 102; ++level) {
        std::uint32_t index = 0;
        Add(u"d", parent, 0, ItemKind::BRANCH, index);
        parent = index;
    }
    std::uint32_t page = 0;
    Add(u"deep.html", parent, 0, ItemKind::PAGE, page);
    ASSERT_TRUE(panel->Rebuild());
    ExpectWholeTreeShown();  // levels 1 to 99 expanded, 100 to 102 collapsed
}

TEST_F(SiteTreeViewTest, RebuildOfAnEmptyTreeAnswersFalseAndLeavesTheControl) {
    auto shown = SendMessage(Control(), TVM_GETCOUNT, 0, 0);
    tree().SetMirror(nullptr);  // the nodes stay while the model empties
    ASSERT_TRUE(tree().Reset());
    tree().SetMirror(&panel->view());
    EXPECT_FALSE(panel->Rebuild());
    EXPECT_EQ(SendMessage(Control(), TVM_GETCOUNT, 0, 0), shown);
    EXPECT_TRUE(messageBoxes->boxes().empty());
}

TEST_F(SiteTreeViewTest, ANodeTheModelDoesNotKnowFailsTheNextInsertionWithAMessage) {
    TreeViewInsert stray;
    stray.parent = TVI_ROOT;
    stray.insertAfter = TVI_LAST;
    stray.item.mask = TVIF_TEXT;
    stray.item.text = u"stray";
    SendMessage(Control(), TVM_INSERTITEMW, 0, reinterpret_cast<LParam>(&stray));

    std::uint32_t before = tree().count();
    EXPECT_FALSE(
        tree().AddAddress(u"http://www.example.test/new.html", AddressOrigin::FROM_LINK).filed());
    EXPECT_EQ(tree().count(), before + 1) << "the model keeps its item";
    ASSERT_EQ(messageBoxes->boxes().size(), 1u);
    const RecordedMessageBoxes::Box& box = messageBoxes->boxes().front();
    EXPECT_EQ(box.owner, 0u);
    EXPECT_EQ(box.text, u"Tree Items are Not Equal!");
    EXPECT_EQ(box.caption, u"Fail");
    EXPECT_EQ(box.type, MB_ICONERROR);

    // A rebuild puts the control back in step.
    EXPECT_TRUE(panel->Rebuild());
    ExpectWholeTreeShown();
    EXPECT_EQ(messageBoxes->boxes().size(), 1u);
}

TEST_F(SiteTreeViewTest, AResetTreeLeavesNoNode) {
    ASSERT_TRUE(tree().Reset());
    EXPECT_EQ(SendMessage(Control(), TVM_GETCOUNT, 0, 0), 0);
}

}  // namespace
}  // namespace bw::test
