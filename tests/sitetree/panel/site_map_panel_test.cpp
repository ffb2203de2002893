// The site-map panel through its real controls: the details of the selected item, the
// three map settings (check boxes, change frequency, priority) by mouse and keyboard, the
// "Dates in Map" option, and the reset at the start of a crawl.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

#include "panel_fixture.h"
#include "platform/window/window_api.h"
#include "platform/window/window_widgets.h"
#include "sitetree/panel/item_details.h"
#include "ui_support/ui_actions.h"

namespace bw::test {
namespace {

using Panel = SiteMapPanel;

class SiteMapPanelTest : public PanelFixture {
  protected:
    QSlider* Slider() const {
        return qobject_cast<QSlider*>(WidgetOf(Window(Panel::PRIORITY_TRACK_BAR)));
    }
    LResult ComboPosition() const {
        return SendMessage(Window(Panel::FREQUENCY_COMBO), CB_GETCURSEL, 0, 0);
    }
    LResult TrackBarPosition() const {
        return SendMessage(Window(Panel::PRIORITY_TRACK_BAR), TBM_GETPOS, 0, 0);
    }
    // Chooses a change frequency as a user does: opens the list and clicks the entry.
    void ChooseFrequency(ChangeFrequency frequency) {
        auto* combo = qobject_cast<QComboBox*>(WidgetOf(Window(Panel::FREQUENCY_COMBO)));
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        int position = static_cast<int>(frequency) - 1;
        QRect entry = list->visualRect(list->model()->index(position, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
        ProcessEvents();
        ASSERT_EQ(ComboPosition(), position);
    }
    // Drags the thumb through the given positions without releasing it.
    void DragTo(int position) {
        QSlider* slider = Slider();
        slider->setSliderDown(true);
        slider->setSliderPosition(position);
    }
    void Release() { Slider()->setSliderDown(false); }
    int Percent(std::uint32_t index) {
        return static_cast<int>(tree().page(index).priority * 100.0f + 0.5f);
    }
    // Presses a key on the tree with the given node selected, and lets posted messages run.
    void PressOnNode(std::uint32_t index, int key) {
        Select(index);
        SetFocus(Window(Panel::TREE));
        PressKey(Window(Panel::TREE), key);
        ProcessEvents();
    }
    void ClickCheckBox(std::uint32_t index) {
        Point point;
        ASSERT_TRUE(FindCheckBox(Window(Panel::TREE), NodeOf(index), point));
        ClickAt(Window(Panel::TREE), point);
        ProcessEvents();
    }
};

TEST_F(SiteMapPanelTest, ShowsTheDetailsOfTheSiteABranchAndAPage) {
    PageInfo& page = tree().page(apiIndex);
    page.innerLinks = 12;
    page.innerNofollowLinks = 0;
    page.outerLinks = 3;
    page.outerNofollowLinks = -1;
    page.hasDate = 1;
    page.year = 1999;
    page.month = 3;
    page.day = 9;
    ASSERT_TRUE(tree().ConfirmPage(apiIndex));
    page.changeFrequency = ChangeFrequency::MONTHLY;
    page.priority = 0.05f;

    Select(apiIndex);
    EXPECT_EQ(Text(Panel::ADDRESS_FIELD), u"http://www.example.test/docs/api/index.html");
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"PAGE");
    EXPECT_EQ(Text(Panel::STATE_FIELD), u"ACCESSIBLE");
    EXPECT_EQ(Text(Panel::INNER_LINKS_FIELD), u"12");
    EXPECT_EQ(Text(Panel::INNER_NOFOLLOW_FIELD), u"0");
    EXPECT_EQ(Text(Panel::OUTER_LINKS_FIELD), u"3");
    EXPECT_EQ(Text(Panel::OUTER_NOFOLLOW_FIELD), u"-1");
    EXPECT_EQ(Text(Panel::DATE_FIELD), u"1999-03-09");
    EXPECT_EQ(ComboPosition(), 4);  // "Monthly"
    EXPECT_EQ(TrackBarPosition(), 5);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.05");

    // A reached branch has an address and a type, none of a page's own fields, and the map
    // settings of its page.
    Select(api);
    EXPECT_EQ(Text(Panel::ADDRESS_FIELD), u"http://www.example.test/docs/api");
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"BRANCH");
    for (Panel::Control field :
         {Panel::STATE_FIELD, Panel::INNER_LINKS_FIELD, Panel::INNER_NOFOLLOW_FIELD,
          Panel::OUTER_LINKS_FIELD, Panel::OUTER_NOFOLLOW_FIELD, Panel::DATE_FIELD}) {
        EXPECT_EQ(Text(field), u"") << field;
    }
    EXPECT_EQ(ComboPosition(), 4);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.05");

    tree().page(home).priority = 1.0f;
    Select(home);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"1.00");
    EXPECT_EQ(TrackBarPosition(), 100);

    // The site item shows what the map writes for the site's own address.
    Select(site);
    EXPECT_EQ(Text(Panel::ADDRESS_FIELD), u"");
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"SITE");
    EXPECT_EQ(Text(Panel::STATE_FIELD), u"");
    EXPECT_EQ(Text(Panel::INNER_LINKS_FIELD), u"");
    EXPECT_EQ(Text(Panel::DATE_FIELD), u"");
    EXPECT_EQ(ComboPosition(), 3);  // "Weekly"
    EXPECT_EQ(TrackBarPosition(), 100);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"1.00");
    EXPECT_FALSE(IsWindowEnabled(Window(Panel::PRIORITY_TRACK_BAR))) << "always 1.00";
}

// A branch shows a setting when every page below it has the same, and nothing when they
// differ; an edit of the branch makes them the same.
TEST_F(SiteMapPanelTest, ABranchShowsTheSettingsItsPagesShareAndNothingWhereTheyDiffer) {
    tree().page(apiIndex).changeFrequency = ChangeFrequency::DAILY;
    tree().page(guide).changeFrequency = ChangeFrequency::DAILY;
    tree().page(apiIndex).priority = 0.3f;
    tree().page(guide).priority = 0.7f;
    Select(docs);
    EXPECT_EQ(ComboPosition(), 2);  // "Daily"
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"");

    tree().page(guide).changeFrequency = ChangeFrequency::YEARLY;
    Select(api);
    Select(docs);
    EXPECT_EQ(ComboPosition(), CB_ERR);
    SetFocus(Window(Panel::PRIORITY_TRACK_BAR));
    PressKey(Window(Panel::PRIORITY_TRACK_BAR), Qt::Key_End);
    ProcessEvents();
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"1.00");
    Select(api);
    Select(docs);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"1.00");
    EXPECT_TRUE(IsWindowEnabled(Window(Panel::PRIORITY_TRACK_BAR)));
}

TEST_F(SiteMapPanelTest, TheMapNoteShowsTheSelectedPagesRuleAndCanonicalAddress) {
    const std::uint32_t blocked = File(u"/private/p.html", AddressOrigin::FROM_LINK);
    ASSERT_TRUE(tree().BlockPage(blocked));
    tree().SetNote(blocked, PageNotes::Kind::BLOCKING_RULE, u"Disallow: /private/");
    ASSERT_TRUE(tree().ConfirmPage(apiIndex));
    ASSERT_TRUE(tree().LeaveOutOfMap(apiIndex, MapExclusion::CANONICAL));
    tree().SetNote(apiIndex, PageNotes::Kind::CANONICAL_ADDRESS,
                   u"http://www.example.test/docs/api/");

    Select(blocked);
    EXPECT_EQ(Text(Panel::STATE_FIELD), u"BLOCKED");
    EXPECT_EQ(Text(Panel::MAP_NOTE_FIELD),
              u"blocked by robots.txt: Disallow: /private/; never written to the map");
    Select(apiIndex);
    EXPECT_EQ(Text(Panel::MAP_NOTE_FIELD),
              u"canonical: http://www.example.test/docs/api/; left out of the map: not canonical");
    Select(docs);
    EXPECT_EQ(Text(Panel::MAP_NOTE_FIELD), u"");
}

TEST_F(SiteMapPanelTest, StateTextFollowsTheSourceSelectedNowAndNeverThePreviousItem) {
    // home is REACHED, guide UNREACHED; a listed page as a listing crawl adds it.
    std::uint32_t listed = 0;
    ASSERT_TRUE(tree().AddItem({.name = u"zlisted.html",
                                .parent = site,
                                .after = tree().item(about).index,
                                .kind = ItemKind::PAGE,
                                .state = PageState::LISTED,
                                .image = ItemImage::IMAGE_PAGE_LISTED,
                                .mirrored = true},
                               listed));
    struct Step {
        SourceKind source;
        std::uint32_t item;
        std::u16string state;
    };
    const Step steps[] = {
        {SourceKind::HTTP, home, u"ACCESSIBLE"}, {SourceKind::HTTP, guide, u"INACCESSIBLE"},
        {SourceKind::HTTP, listed, u""},         {SourceKind::LOCAL, listed, u"UNLINKED"},
        {SourceKind::LOCAL, home, u"LINKED"},    {SourceKind::LOCAL, guide, u""},
        {SourceKind::FTP, listed, u"UNLINKED"},  {SourceKind::FTP, docs, u""},
    };
    for (const Step& step : steps) {
        source = step.source;
        SelectNothing();
        Select(step.item);
        EXPECT_EQ(Text(Panel::STATE_FIELD), step.state)
            << "item " << step.item << " source " << static_cast<int>(step.source);
    }
}

TEST_F(SiteMapPanelTest, ASelectionThatNamesNoItemLeavesTheFields) {
    Select(guide);
    SelectNothing();  // the control reports a selection change to no node
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"PAGE");
    EXPECT_EQ(Text(Panel::ADDRESS_FIELD), u"http://www.example.test/docs/guide.html");
    EXPECT_EQ(Text(Panel::STATE_FIELD), u"INACCESSIBLE");
}

TEST_F(SiteMapPanelTest, WithNoNodeSelectedNeitherEditStoresAnything) {
    ASSERT_TRUE(tree().ApplyToBranch(docs, EditKind::PRIORITY, 50));
    Select(guide);
    SelectNothing();
    ChooseFrequency(ChangeFrequency::HOURLY);
    SetFocus(Window(Panel::PRIORITY_TRACK_BAR));
    PressKey(Window(Panel::PRIORITY_TRACK_BAR), Qt::Key_PageUp);
    ProcessEvents();
    EXPECT_EQ(ComboPosition(), 1) << "the combo box itself moved";
    EXPECT_EQ(tree().siteChangeFrequency(), ChangeFrequency::WEEKLY);
    for (std::uint32_t index = 1; index <= tree().count(); ++index) {
        EXPECT_EQ(tree().page(index).changeFrequency, ChangeFrequency::NOT_SET) << index;
    }
    EXPECT_EQ(Percent(guide), 50);
    EXPECT_EQ(Percent(apiIndex), 50);
}

TEST_F(SiteMapPanelTest, DraggingThePriorityShowsItAndTheReleaseStoresIt) {
    Select(guide);
    DragTo(40);
    DragTo(57);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.57");
    EXPECT_EQ(Percent(guide), 0) << "nothing is stored while dragging";
    Release();
    EXPECT_EQ(Percent(guide), 57);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.57");

    Select(home);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.00");
    Select(guide);
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"0.57");
    EXPECT_EQ(TrackBarPosition(), 57);

    // On a branch the release reaches every page below it; the SITE item stores nothing.
    Select(docs);
    DragTo(29);
    Release();
    EXPECT_EQ(Percent(guide), 29);
    EXPECT_EQ(Percent(apiIndex), 29);
    EXPECT_EQ(Percent(home), 0);
    Select(site);
    DragTo(80);
    Release();
    EXPECT_EQ(Percent(site), 0);
    EXPECT_EQ(Percent(home), 0);
}

TEST_F(SiteMapPanelTest, KeyboardPageAndWheelStepsStoreTheFinalPosition) {
    struct Case {
        const char* name;
        int key;       // 0: one wheel notch up
        int expected;  // -1: any step away from 50
    };
    const Case cases[] = {
        {"Right", Qt::Key_Right, 51},
        {"Left", Qt::Key_Left, 49},
        {"PageUp", Qt::Key_PageUp, 60},
        {"PageDown", Qt::Key_PageDown, 40},
        {"Home", Qt::Key_Home, 0},
        {"End", Qt::Key_End, 100},
        {"wheel", 0, -1},
    };
    for (const Case& c : cases) {
        tree().page(guide).priority = 0.5f;
        SelectNothing();
        Select(guide);
        WindowHandle trackBar = Window(Panel::PRIORITY_TRACK_BAR);
        SetFocus(trackBar);
        if (c.key != 0) {
            PressKey(trackBar, c.key);
        } else {
            QSlider* slider = Slider();
            QPointF centre(slider->width() / 2.0, slider->height() / 2.0);
            QWheelEvent wheel(centre, slider->mapToGlobal(centre), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(slider, &wheel);
        }
        ProcessEvents();
        auto shown = static_cast<int>(TrackBarPosition());
        if (c.expected >= 0) {
            EXPECT_EQ(shown, c.expected) << c.name;
        }
        EXPECT_NE(shown, 50) << c.name;
        EXPECT_EQ(Percent(guide), shown) << c.name;
        EXPECT_EQ(Text(Panel::PRIORITY_FIELD), PriorityText(shown)) << c.name;
    }
}

TEST_F(SiteMapPanelTest, ChangeFrequencyIsStoredAndOnlyEverLowersTheSiteFrequency) {
    Select(guide);
    ChooseFrequency(ChangeFrequency::HOURLY);
    EXPECT_EQ(tree().page(guide).changeFrequency, ChangeFrequency::HOURLY);
    EXPECT_EQ(tree().siteChangeFrequency(), ChangeFrequency::HOURLY);
    ChooseFrequency(ChangeFrequency::WEEKLY);
    EXPECT_EQ(tree().page(guide).changeFrequency, ChangeFrequency::WEEKLY);
    EXPECT_EQ(tree().siteChangeFrequency(), ChangeFrequency::HOURLY);
    ChooseFrequency(ChangeFrequency::ALWAYS);
    EXPECT_EQ(tree().page(guide).changeFrequency, ChangeFrequency::ALWAYS);
    EXPECT_EQ(tree().siteChangeFrequency(), ChangeFrequency::HOURLY);

    // A branch hands the choice to every page below it, and to nothing else.
    Select(docs);
    ChooseFrequency(ChangeFrequency::YEARLY);
    EXPECT_EQ(tree().page(guide).changeFrequency, ChangeFrequency::YEARLY);
    EXPECT_EQ(tree().page(apiIndex).changeFrequency, ChangeFrequency::YEARLY);
    EXPECT_EQ(tree().page(docs).changeFrequency, ChangeFrequency::NOT_SET);
    EXPECT_EQ(tree().page(home).changeFrequency, ChangeFrequency::NOT_SET);
}

// What is chosen for the site item is what the map writes for the site's own address, and
// what it shows; a new site starts weekly again.
TEST_F(SiteMapPanelTest, TheSiteItemSetsTheSiteFrequencyAndANewSiteStartsWeekly) {
    for (ChangeFrequency chosen :
         {ChangeFrequency::MONTHLY, ChangeFrequency::ALWAYS, ChangeFrequency::DAILY}) {
        Select(site);
        ChooseFrequency(chosen);
        EXPECT_EQ(tree().siteChangeFrequency(), chosen);
        Select(home);
        Select(site);
        EXPECT_EQ(ComboPosition(), static_cast<int>(chosen) - 1);
    }
    EXPECT_EQ(tree().page(site).changeFrequency, ChangeFrequency::NOT_SET);
    ASSERT_TRUE(tree().CreateSite(u"www.example.test", true));
    EXPECT_EQ(tree().siteChangeFrequency(), ChangeFrequency::WEEKLY);
}

TEST_F(SiteMapPanelTest, ABranchCheckBoxReachesEveryItemBelowItAndNoneOutside) {
    ASSERT_TRUE(tree().ApplyToBranch(docs, EditKind::CHECK, 1));
    ASSERT_EQ(tree().item(home).inMap, 1);
    ASSERT_EQ(tree().item(about).inMap, 0);
    WindowHandle treeControl = Window(Panel::TREE);

    ClickCheckBox(docs);
    for (std::uint32_t below : {docs, api, apiIndex, guide}) {
        EXPECT_EQ(tree().item(below).inMap, 0) << below;
        EXPECT_EQ(NodeCheckImage(treeControl, NodeOf(below)), 1u) << below;
    }
    EXPECT_EQ(tree().item(home).inMap, 1);
    EXPECT_EQ(tree().item(about).inMap, 0);
    EXPECT_EQ(tree().item(site).inMap, 1);

    // The space bar on a box is followed as the mouse is.
    PressOnNode(api, Qt::Key_Space);
    for (std::uint32_t below : {api, apiIndex}) {
        EXPECT_EQ(tree().item(below).inMap, 1) << below;
        EXPECT_EQ(NodeCheckImage(treeControl, NodeOf(below)), 2u) << below;
    }
    EXPECT_EQ(tree().item(docs).inMap, 0);
    EXPECT_EQ(tree().item(guide).inMap, 0);
}

TEST_F(SiteMapPanelTest, APageCheckBoxSetsItsPlaceInTheMapAndTheSiteBoxStoresNothing) {
    ClickCheckBox(about);
    EXPECT_EQ(tree().item(about).inMap, 1);
    PressOnNode(about, Qt::Key_Space);
    EXPECT_EQ(tree().item(about).inMap, 0);
    EXPECT_EQ(NodeCheckImage(Window(Panel::TREE), NodeOf(about)), 1u);

    ClickCheckBox(site);
    EXPECT_EQ(NodeCheckImage(Window(Panel::TREE), NodeOf(site)), 1u);
    EXPECT_EQ(tree().item(site).inMap, 1);
    EXPECT_EQ(tree().item(home).inMap, 1);
}

TEST_F(SiteMapPanelTest, EveryStoredEditIsRecordedAsTheUsersChoice) {
    ClickCheckBox(about);
    Select(guide);
    ChooseFrequency(ChangeFrequency::DAILY);
    Select(home);
    SetFocus(Window(Panel::PRIORITY_TRACK_BAR));
    PressKey(Window(Panel::PRIORITY_TRACK_BAR), Qt::Key_End);
    ProcessEvents();
    Select(site);
    ChooseFrequency(ChangeFrequency::HOURLY);
    EXPECT_EQ(tree().page(about).userChoices, CHOSE_IN_MAP);
    EXPECT_EQ(tree().page(guide).userChoices, CHOSE_CHANGE_FREQUENCY);
    EXPECT_EQ(tree().page(home).userChoices, CHOSE_PRIORITY);
    for (std::uint32_t untouched : {site, docs, api, apiIndex})
        EXPECT_EQ(tree().page(untouched).userChoices, 0) << untouched;
}

TEST_F(SiteMapPanelTest, DatesInMapStartTickedFlipWithEachClickAndOutliveANewCrawl) {
    WindowHandle box = Window(Panel::DATES_IN_MAP_BOX);
    EXPECT_EQ(panel->addLastModification(), 1);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), static_cast<LResult>(BST_CHECKED));
    Click(box);
    EXPECT_EQ(panel->addLastModification(), 0);
    Click(box);
    EXPECT_EQ(panel->addLastModification(), 1);
    panel->ResetDisplay();
    ASSERT_TRUE(tree().CreateSite(u"www.example.test", true));
    panel->EnableEditing();
    panel->SelectSiteNode();
    EXPECT_EQ(panel->addLastModification(), 1);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), static_cast<LResult>(BST_CHECKED));
    Click(box);
    EXPECT_EQ(panel->addLastModification(), 0);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), static_cast<LResult>(BST_UNCHECKED));
}

TEST_F(SiteMapPanelTest, ResetDisplayLocksEditingAndEmptiesTheFieldsOnly) {
    tree().page(home).priority = 0.5f;
    tree().page(home).changeFrequency = ChangeFrequency::DAILY;
    tree().page(home).statusCode = 200;
    Select(home);
    ASSERT_EQ(Text(Panel::MAP_NOTE_FIELD), u"HTTP 200");
    panel->ResetDisplay();
    for (Panel::Control editing : {Panel::TREE, Panel::DATES_IN_MAP_BOX, Panel::FREQUENCY_COMBO,
                                   Panel::PRIORITY_TRACK_BAR}) {
        EXPECT_FALSE(IsWindowEnabled(Window(editing))) << editing;
    }
    for (Panel::Control field :
         {Panel::ADDRESS_FIELD, Panel::TYPE_FIELD, Panel::STATE_FIELD, Panel::INNER_LINKS_FIELD,
          Panel::INNER_NOFOLLOW_FIELD, Panel::OUTER_LINKS_FIELD, Panel::OUTER_NOFOLLOW_FIELD,
          Panel::DATE_FIELD, Panel::PRIORITY_FIELD, Panel::MAP_NOTE_FIELD}) {
        EXPECT_EQ(Text(field), u"") << field;
    }
    EXPECT_EQ(Text(Panel::TITLE), u"Web Site Map");
    EXPECT_EQ(ComboPosition(), 2);
    EXPECT_EQ(TrackBarPosition(), 50);
    EXPECT_EQ(SendMessage(Window(Panel::DATES_IN_MAP_BOX), BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_CHECKED));

    panel->EnableEditing();
    panel->SelectSiteNode();
    EXPECT_TRUE(IsWindowEnabled(Window(Panel::TREE)));
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"SITE");

    // A crawl that ends before it starts a new tree leaves the SITE node selected: its
    // details come back all the same.
    panel->ResetDisplay();
    panel->EnableEditing();
    panel->SelectSiteNode();
    EXPECT_EQ(Text(Panel::TYPE_FIELD), u"SITE");
    EXPECT_EQ(Text(Panel::PRIORITY_FIELD), u"1.00");
}

TEST(SiteMapPanelCreateTest, AFailedCreationLeavesNoPanelWindow) {
    SiteMapPanel panel([] { return SourceKind::HTTP; });
    ASSERT_TRUE(panel.Layout(0, ProgramFont(), u"Web Site Map"));
    EXPECT_FALSE(panel.Create(0));  // a child window needs a parent
    EXPECT_EQ(panel.window(), 0u);
    EXPECT_EQ(panel.tree().mirror(), nullptr);
}

}  // namespace
}  // namespace bw::test
