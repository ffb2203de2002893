#include "sitetree/site_tree.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "recording_mirror.h"

namespace bw {
namespace {

using test::MirrorEvent;
using test::RecordingMirror;

constexpr std::u16string_view HOST = u"www.example.test";

std::uint32_t Add(SiteTree& tree, std::u16string_view name, std::uint32_t parent,
                  std::uint32_t after, ItemKind kind) {
    const ItemImage image =
        kind == ItemKind::BRANCH ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED;
    std::uint32_t index = 0;
    EXPECT_TRUE(tree.AddItem({.name = name,
                              .parent = parent,
                              .after = after,
                              .kind = kind,
                              .state = kind == ItemKind::PAGE ? PageState::LISTED : PageState::NONE,
                              .image = image},
                             index));
    return index;
}

TEST(SiteTreeLifecycle, CreateSiteNeedsFiveCharactersAndKeepsTheOldTreeOtherwise) {
    SiteTree tree;
    EXPECT_FALSE(tree.CreateSite(u"a.bc", false));
    EXPECT_EQ(tree.count(), 0u);
    ASSERT_TRUE(tree.CreateSite(u"ab.cd", false));
    const std::uint32_t page = Add(tree, u"x.html", tree.root(), 0, ItemKind::PAGE);

    EXPECT_FALSE(tree.CreateSite(u"wxyz", false));
    EXPECT_EQ(tree.count(), 2u);
    EXPECT_EQ(tree.siteName(), u"ab.cd");
    EXPECT_EQ(tree.item(page).name, u"x.html");

    const TreeItem& site = tree.item(tree.root());
    EXPECT_EQ(site.inMap, 1);
    EXPECT_EQ(site.image, ItemImage::IMAGE_SITE);
    EXPECT_EQ(site.page.kind(), ItemKind::SITE);
    EXPECT_EQ(site.parent, 0u);
    EXPECT_EQ(tree.pageCount(), 1u);
}

TEST(SiteTreeLifecycle, ResetEmptiesEverythingButTheSiteChangeFrequencyAndANewSiteIsWeekly) {
    SiteTree tree;
    RecordingMirror mirror;
    tree.SetMirror(&mirror);
    EXPECT_FALSE(tree.Reset());
    EXPECT_TRUE(mirror.events.empty());

    ASSERT_TRUE(tree.CreateSite(HOST, false));
    Add(tree, u"a.html", tree.root(), 0, ItemKind::PAGE);
    tree.CountProcessedPage();
    tree.SetSiteChangeFrequency(ChangeFrequency::HOURLY);
    EXPECT_TRUE(tree.Reset());
    EXPECT_EQ(tree.count(), 0u);
    EXPECT_EQ(tree.capacity(), 0u);
    EXPECT_EQ(tree.root(), 0u);
    EXPECT_EQ(tree.pageCount(), 0u);
    EXPECT_EQ(tree.processedCount(), 0u);
    EXPECT_TRUE(tree.siteName().empty());
    EXPECT_EQ(tree.siteChangeFrequency(), ChangeFrequency::HOURLY);
    ASSERT_EQ(mirror.events.size(), 1u);
    EXPECT_EQ(mirror.events[0].kind, MirrorEvent::Kind::CLEARED);

    ASSERT_TRUE(tree.CreateSite(HOST, false));
    EXPECT_EQ(tree.siteChangeFrequency(), ChangeFrequency::WEEKLY);
}

TEST(SiteTreeLifecycle, GrowsInStepsOfAHundredWithoutMovingItems) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    EXPECT_EQ(tree.capacity(), 100u);
    const TreeItem* site = &tree.item(tree.root());
    for (int i = 2; i <= 100; ++i)
        Add(tree, u"p" + std::u16string(1, u'a' + i % 26), 1, 0, ItemKind::PAGE);
    EXPECT_EQ(tree.capacity(), 100u);
    const std::uint32_t hundredFirst = Add(tree, u"last.html", 1, 0, ItemKind::PAGE);
    EXPECT_EQ(hundredFirst, 101u);
    EXPECT_EQ(tree.capacity(), 200u);
    EXPECT_EQ(&tree.item(1), site);
    for (std::uint32_t i = 1; i <= tree.count(); ++i) EXPECT_EQ(tree.item(i).index, i);
}

TEST(SiteTreeAddItem, LinksWhereToldAndRefusesWhatWouldBreakTheTree) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    const std::uint32_t root = tree.root();
    const std::uint32_t b = Add(tree, u"b", root, 0, ItemKind::BRANCH);
    const std::uint32_t a = Add(tree, u"a", root, 0, ItemKind::BRANCH);     // first child
    const std::uint32_t c = Add(tree, u"c.html", root, a, ItemKind::PAGE);  // between a and b

    EXPECT_EQ(tree.item(root).firstChild, a);
    EXPECT_EQ(tree.item(a).nextSibling, c);
    EXPECT_EQ(tree.item(c).prevSibling, a);
    EXPECT_EQ(tree.item(c).nextSibling, b);
    EXPECT_EQ(tree.item(b).prevSibling, c);
    EXPECT_EQ(tree.item(b).hasNextSibling, 0);
    EXPECT_EQ(tree.item(c).page.state(), PageState::LISTED);

    const NewItem refused[] = {
        {.name = u"", .parent = root},                           // no name
        {.name = u"x", .parent = 99},                            // an unknown parent
        {.name = u"x", .parent = c},                             // a page as parent
        {.name = u"x", .parent = b, .after = a},                 // after another parent's child
        {.name = u"x", .parent = 0, .kind = ItemKind::SITE},     // a second SITE item
        {.name = u"x", .parent = root, .kind = ItemKind::SITE},  // a SITE item below the site
    };
    const std::uint32_t before = tree.count();
    for (const NewItem& item : refused) {
        std::uint32_t index = 0;
        EXPECT_FALSE(tree.AddItem(item, index));
    }
    EXPECT_EQ(tree.count(), before);
    EXPECT_EQ(tree.pageCount(), 1u);
}

TEST(SiteTreeMirror, InsertionsAreReportedAndACountMismatchAnswersFalse) {
    SiteTree tree;
    RecordingMirror mirror;
    tree.SetMirror(&mirror);
    ASSERT_TRUE(tree.CreateSite(HOST, true));
    std::uint32_t page = 0;
    const auto img = ItemImage::IMAGE_PAGE_LISTED;
    const NewItem listed{.name = u"a.html",
                         .parent = tree.root(),
                         .kind = ItemKind::PAGE,
                         .state = PageState::LISTED,
                         .image = img};
    NewItem shown = listed;
    shown.inMap = 1;
    shown.mirrored = true;
    ASSERT_TRUE(tree.AddItem(shown, page));
    std::uint32_t hidden = 0;
    NewItem notShown = listed;
    notShown.name = u"b.html";
    notShown.after = page;
    ASSERT_TRUE(tree.AddItem(notShown, hidden));
    EXPECT_EQ(tree.item(page).node, RecordingMirror::NODE_BASE + page);
    EXPECT_EQ(tree.item(hidden).node, 0u);
    ASSERT_EQ(mirror.events.size(), 2u);
    EXPECT_EQ(mirror.events[1], (MirrorEvent{MirrorEvent::Kind::INSERTED, page, 1, img}));

    // Now the view is one node short of the model: every mirrored insertion fails, but the
    // item stays in the tree.
    std::uint32_t third = 0;
    NewItem mismatched = listed;
    mismatched.name = u"c.html";
    mismatched.after = hidden;
    mismatched.mirrored = true;
    EXPECT_FALSE(tree.AddItem(mismatched, third));
    EXPECT_EQ(third, 4u);
    EXPECT_EQ(tree.count(), 4u);
    EXPECT_EQ(tree.item(hidden).nextSibling, third);

    SiteTree other;
    RecordingMirror failing;
    failing.extraNodes = 1;
    other.SetMirror(&failing);
    EXPECT_FALSE(other.CreateSite(HOST, true));
    EXPECT_EQ(other.count(), 1u);
}

TEST(SiteTreeConfirmPage, ReachesThePageAndItsParentOnce) {
    struct Case {
        PageState start;
        bool changes;
    };
    const Case cases[] = {
        {PageState::UNREACHED, true}, {PageState::LISTED, true}, {PageState::REACHED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.start));
        SiteTree tree;
        RecordingMirror mirror;
        tree.SetMirror(&mirror);
        ASSERT_TRUE(tree.CreateSite(HOST, true));
        std::uint32_t dir = 0, page = 0;
        const auto img = ItemImage::IMAGE_PAGE_UNREACHED;
        ASSERT_TRUE(tree.AddItem({.name = u"d", .parent = tree.root(), .mirrored = true}, dir));
        ASSERT_TRUE(tree.AddItem({.name = u"p.html",
                                  .parent = dir,
                                  .kind = ItemKind::PAGE,
                                  .state = c.start,
                                  .image = img,
                                  .mirrored = true},
                                 page));
        mirror.events.clear();

        EXPECT_TRUE(tree.ConfirmPage(page));
        const TreeItem& p = tree.item(page);
        const TreeItem& d = tree.item(dir);
        if (c.changes) {
            EXPECT_EQ(p.page.state(), PageState::REACHED);
            EXPECT_EQ(p.inMap, 1);
            EXPECT_EQ(p.image, ItemImage::IMAGE_PAGE_REACHED);
            EXPECT_EQ(p.selectedImage, ItemImage::IMAGE_PAGE_REACHED);
            EXPECT_EQ(d.page.state(), PageState::REACHED);
            EXPECT_EQ(d.inMap, 1);
            EXPECT_EQ(tree.item(tree.root()).page.state(), PageState::NONE);  // only the parent
            const std::vector<MirrorEvent> expected = {
                {MirrorEvent::Kind::IMAGES, page, 0, ItemImage::IMAGE_PAGE_REACHED},
                {MirrorEvent::Kind::CHECK, page, 1, ItemImage::IMAGE_PAGE_REACHED},
                {MirrorEvent::Kind::CHECK, dir, 1, ItemImage::IMAGE_BRANCH}};
            EXPECT_EQ(mirror.events, expected);
        } else {
            EXPECT_EQ(p.inMap, 0);  // a page taken out of the map stays out
            EXPECT_EQ(p.image, img);
            EXPECT_EQ(d.page.state(), PageState::NONE);
            EXPECT_TRUE(mirror.events.empty());
        }
    }
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    EXPECT_FALSE(tree.ConfirmPage(tree.root()));
    EXPECT_FALSE(tree.ConfirmPage(7));
}

TEST(SiteTreeBlockPage, ABlockedPageIsNeverHandedOutConfirmedOrPutInTheMap) {
    SiteTree tree;
    RecordingMirror mirror;
    tree.SetMirror(&mirror);
    ASSERT_TRUE(tree.CreateSite(HOST, true));
    const FilingResult blocked =
        tree.AddAddress(u"http://www.example.test/private/a.html", AddressOrigin::FROM_LINK);
    const FilingResult open =
        tree.AddAddress(u"http://www.example.test/open.html", AddressOrigin::FROM_LINK);
    ASSERT_TRUE(tree.SetInMap(blocked.page, true));
    mirror.events.clear();

    ASSERT_TRUE(tree.BlockPage(blocked.page));
    tree.SetNote(blocked.page, PageNotes::Kind::BLOCKING_RULE, u"Disallow: /private/");
    const TreeItem& item = tree.item(blocked.page);
    EXPECT_EQ(item.page.state(), PageState::BLOCKED);
    EXPECT_EQ(item.inMap, 0);
    const std::vector<MirrorEvent> expected = {
        {MirrorEvent::Kind::IMAGES, blocked.page, 1, ItemImage::IMAGE_PAGE_UNREACHED},
        {MirrorEvent::Kind::CHECK, blocked.page, 0, ItemImage::IMAGE_PAGE_UNREACHED}};
    EXPECT_EQ(mirror.events, expected);
    std::uint32_t next = 0;
    ASSERT_TRUE(tree.NextUnvisitedPage(next));
    EXPECT_EQ(next, open.page);
    EXPECT_FALSE(tree.ConfirmPage(blocked.page));
    EXPECT_EQ(
        tree.AddAddress(u"http://www.example.test/private/a.html", AddressOrigin::FROM_SERVER).kind,
        AddressResult::KNOWN_PAGE);
    EXPECT_EQ(item.page.state(), PageState::BLOCKED);  // the server's word does not read it
    EXPECT_EQ(tree.notes().Find(blocked.page, PageNotes::Kind::BLOCKING_RULE),
              u"Disallow: /private/");
    EXPECT_TRUE(tree.notes().Find(blocked.page, PageNotes::Kind::CANONICAL_ADDRESS).empty());

    // A page that was read stays read; only pages are blocked.
    ASSERT_TRUE(tree.ConfirmPage(open.page));
    ASSERT_TRUE(tree.SetVisited(open.page, true));
    EXPECT_FALSE(tree.BlockPage(open.page));
    EXPECT_FALSE(tree.BlockPage(tree.root()));
    // A page the server named is reached before it is read, and may still be blocked.
    const FilingResult named =
        tree.AddAddress(u"http://www.example.test/shop/index.php", AddressOrigin::FROM_SERVER);
    ASSERT_EQ(tree.item(named.page).page.state(), PageState::REACHED);
    ASSERT_TRUE(tree.BlockPage(named.page));
    EXPECT_EQ(tree.item(named.page).inMap, 0);
    ASSERT_TRUE(tree.Reset());
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    EXPECT_TRUE(tree.notes().Find(blocked.page, PageNotes::Kind::BLOCKING_RULE).empty());
}

TEST(SiteTreeLeaveOutOfMap, UnchecksWithTheReasonAndLetsTheUserCheckAgain) {
    SiteTree tree;
    RecordingMirror mirror;
    tree.SetMirror(&mirror);
    ASSERT_TRUE(tree.CreateSite(HOST, true));
    const std::uint32_t page =
        tree.AddAddress(u"http://www.example.test/p.html", AddressOrigin::FROM_SERVER).page;
    mirror.events.clear();
    ASSERT_TRUE(tree.LeaveOutOfMap(page, MapExclusion::NOINDEX));
    EXPECT_EQ(tree.item(page).inMap, 0);
    EXPECT_EQ(tree.page(page).exclusion, MapExclusion::NOINDEX);
    EXPECT_EQ(mirror.events, (std::vector<MirrorEvent>{{MirrorEvent::Kind::CHECK, page, 0,
                                                        ItemImage::IMAGE_PAGE_REACHED}}));
    tree.ClearVisited();
    std::uint32_t next = 0;
    EXPECT_FALSE(tree.NextMapPage(next));
    ASSERT_TRUE(tree.SetInMap(page, true));
    tree.ClearVisited();
    ASSERT_TRUE(tree.NextMapPage(next));
    EXPECT_EQ(next, page);
    EXPECT_FALSE(tree.LeaveOutOfMap(tree.root(), MapExclusion::CANONICAL));
}

TEST(SiteTreeFindPlanned, FindsOnlyPagesTheTreeHoldsAndFilesNothing) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    const std::uint32_t page =
        tree.AddAddress(u"http://www.example.test/a/b/Page.html", AddressOrigin::FROM_LINK).page;
    const std::uint32_t deep =
        tree.AddAddress(u"http://www.example.test/1/2/3/4/5/6/7/8/9/deep.html",
                        AddressOrigin::FROM_LINK)
            .page;
    const std::uint32_t count = tree.count();
    const struct {
        std::u16string_view address;
        std::uint32_t found;
    } cases[] = {
        {u"http://WWW.example.test/a//b/Page.html", page},
        {u"http://www.example.test/1/2/3/4/5/6/7/8/9/deep.html", deep},
        {u"http://www.example.test/a/b/page.html", page},  // names compare as filing compares
        {u"http://www.example.test/a/Page.html", 0},
        {u"http://www.example.test/a/b/", 0},
        {u"http://www.example.test/a/b/c/new.html", 0},
        {u"http://elsewhere.test/a/b/Page.html", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree.FindPlanned(tree.PlanFiling(c.address)), c.found)
            << std::string(c.address.begin(), c.address.end());
    }
    EXPECT_EQ(tree.count(), count);
}

// SITE[B1[B11[p111], p11], B2[p21], B3[], p0] built in sibling order.
struct ExampleTree {
    SiteTree tree;
    std::uint32_t b1, b11, p111, p11, b2, p21, b3, p0;

    explicit ExampleTree(TreeMirror* mirror = nullptr) {
        tree.SetMirror(mirror);
        EXPECT_TRUE(tree.CreateSite(HOST, mirror != nullptr));
        const std::uint32_t site = tree.root();
        b1 = Mirrored(u"B1", site, 0, ItemKind::BRANCH);
        b11 = Mirrored(u"B11", b1, 0, ItemKind::BRANCH);
        p111 = Mirrored(u"p111.html", b11, 0, ItemKind::PAGE);
        p11 = Mirrored(u"p11.html", b1, b11, ItemKind::PAGE);
        b2 = Mirrored(u"B2", site, b1, ItemKind::BRANCH);
        p21 = Mirrored(u"p21.html", b2, 0, ItemKind::PAGE);
        b3 = Mirrored(u"B3", site, b2, ItemKind::BRANCH);
        p0 = Mirrored(u"p0.html", site, b3, ItemKind::PAGE);
    }
    std::uint32_t Mirrored(std::u16string_view name, std::uint32_t parent, std::uint32_t after,
                           ItemKind kind) {
        const ItemImage image =
            kind == ItemKind::BRANCH ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED;
        std::uint32_t index = 0;
        EXPECT_TRUE(
            tree.AddItem({.name = name,
                          .parent = parent,
                          .after = after,
                          .kind = kind,
                          .state = kind == ItemKind::PAGE ? PageState::LISTED : PageState::NONE,
                          .image = image,
                          .inMap = 1,
                          .mirrored = true},
                         index));
        return index;
    }
};

TEST(SiteTreeApplyToBranch, ChangesTheBranchAndEverythingBelowItOnly) {
    ExampleTree t;
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b1, EditKind::PRIORITY, 57));
    for (const std::uint32_t p : {t.p111, t.p11})
        EXPECT_EQ(static_cast<int>(t.tree.page(p).priority * 100 + 0.5f), 57);
    for (const std::uint32_t p : {t.p21, t.p0}) EXPECT_EQ(t.tree.page(p).priority, 0.0f);

    ASSERT_TRUE(t.tree.ApplyToBranch(t.b2, EditKind::CHANGE_FREQUENCY, 2));
    EXPECT_EQ(t.tree.page(t.p21).changeFrequency, ChangeFrequency::HOURLY);
    EXPECT_EQ(t.tree.page(t.b2).changeFrequency, ChangeFrequency::NOT_SET);  // branches stay
    EXPECT_EQ(t.tree.page(t.p11).changeFrequency, ChangeFrequency::NOT_SET);

    // A childless branch changes alone, never the siblings that follow it.
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b3, EditKind::CHECK, 2));
    EXPECT_EQ(t.tree.item(t.b3).inMap, 0);
    EXPECT_EQ(t.tree.item(t.p0).inMap, 1);
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b3, EditKind::PRIORITY, 90));
    EXPECT_EQ(t.tree.page(t.p0).priority, 0.0f);
}

TEST(SiteTreeApplyToBranch, CheckReportsEveryItemItSets) {
    RecordingMirror mirror;
    ExampleTree t(&mirror);
    mirror.events.clear();
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b1, EditKind::CHECK, 2));
    std::vector<std::uint32_t> reported;
    for (const MirrorEvent& e : mirror.events) {
        EXPECT_EQ(e.kind, MirrorEvent::Kind::CHECK);
        EXPECT_EQ(e.inMap, 0);
        reported.push_back(e.index);
    }
    EXPECT_EQ(reported, (std::vector<std::uint32_t>{t.b1, t.b11, t.p111, t.p11}));
    EXPECT_EQ(t.tree.item(t.p21).inMap, 1);

    mirror.events.clear();
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b1, EditKind::CHECK, 3));  // not a check value
    EXPECT_TRUE(mirror.events.empty());
    EXPECT_EQ(t.tree.item(t.b1).inMap, 0);

    SiteTree empty;
    EXPECT_FALSE(empty.ApplyToBranch(1, EditKind::CHECK, 1));
}

TEST(SiteTreeApplyToBranch, RecordsEachSettingItChangesAsTheUsers) {
    ExampleTree t;
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b1, EditKind::PRIORITY, 40));
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b11, EditKind::CHECK, 2));
    ASSERT_TRUE(t.tree.ApplyToBranch(t.p21, EditKind::CHANGE_FREQUENCY, 3));
    ASSERT_TRUE(t.tree.ApplyToBranch(t.b3, EditKind::CHECK, 3));  // not a check value
    const std::vector<std::pair<std::uint32_t, int>> expected = {
        {t.b1, 0},
        {t.b11, CHOSE_IN_MAP},
        {t.p111, CHOSE_IN_MAP | CHOSE_PRIORITY},
        {t.p11, CHOSE_PRIORITY},
        {t.b2, 0},
        {t.p21, CHOSE_CHANGE_FREQUENCY},
        {t.b3, 0},
        {t.p0, 0},
        {t.tree.root(), 0}};
    for (const auto& [index, choices] : expected)
        EXPECT_EQ(t.tree.page(index).userChoices, choices) << index;
}

TEST(SiteTreePaths, BuildsAddressesFromTheNamesOnThePath) {
    ExampleTree t;
    struct Case {
        std::uint32_t item;
        std::u16string url, ftp, folder;
    };
    const Case cases[] = {
        {t.p111, u"http://www.example.test/B1/B11/p111.html", u"/B1/B11/p111.html", u"/B1/B11"},
        {t.p0, u"http://www.example.test/p0.html", u"/p0.html", u""},
        {t.b2, u"http://www.example.test/B2", u"/B2", u""},
    };
    for (const Case& c : cases) {
        std::u16string url, ftp, folder, own;
        ASSERT_TRUE(t.tree.BuildUrl(c.item, url));
        ASSERT_TRUE(t.tree.BuildFtpPath(c.item, ftp));
        ASSERT_TRUE(t.tree.BuildLocalPath(c.item, folder, own));
        EXPECT_EQ(url, c.url);
        EXPECT_EQ(ftp, c.ftp);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(own, t.tree.item(c.item).name);
    }
    std::u16string url = u"stale", ftp = u"stale", folder, own;
    ASSERT_TRUE(t.tree.BuildUrl(t.tree.root(), url));
    ASSERT_TRUE(t.tree.BuildFtpPath(t.tree.root(), ftp));
    EXPECT_TRUE(url.empty());
    EXPECT_TRUE(ftp.empty());
    EXPECT_FALSE(t.tree.BuildLocalPath(t.tree.root(), folder, own));
    EXPECT_FALSE(t.tree.BuildUrl(99, url));
}

TEST(SiteTreePaths, AddressesCarryTheSiteSchemeUntilTheTreeIsReset) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(u"www.example.test", false, SiteScheme::HTTPS));
    const FilingResult filing =
        tree.AddAddress(u"http://www.example.test/a/b.html", AddressOrigin::FROM_LINK);
    ASSERT_EQ(filing.kind, AddressResult::NEW_PAGE);
    std::u16string url;
    ASSERT_TRUE(tree.BuildUrl(filing.page, url));
    EXPECT_EQ(url, u"https://www.example.test/a/b.html");
    EXPECT_EQ(tree.siteScheme(), SiteScheme::HTTPS);
    EXPECT_TRUE(tree.Reset());
    EXPECT_EQ(tree.siteScheme(), SiteScheme::HTTP);
}

TEST(SiteTreePaths, RefusesResultsBeyondTheirLimits) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(HOST, false));
    const std::u16string longName(149, u'n');
    std::uint32_t parent = tree.root();
    // 7 directories of 150 units ("/" + name) make a folder of 1,050 units.
    for (int i = 0; i < 7; ++i) parent = Add(tree, longName, parent, 0, ItemKind::BRANCH);
    const std::uint32_t page = Add(tree, longName, parent, 0, ItemKind::PAGE);
    std::u16string text, own;
    EXPECT_FALSE(tree.BuildLocalPath(page, text, own));
    EXPECT_FALSE(tree.BuildFtpPath(page, text));
    EXPECT_TRUE(tree.BuildFtpPath(tree.item(parent).parent, text));
    EXPECT_EQ(text.size(), 6u * 150u);
    const std::size_t longest = SiteTree::MAX_OWN_NAME_LENGTH;
    const std::uint32_t wide =
        Add(tree, std::u16string(longest + 1, u'w'), tree.root(), 0, ItemKind::PAGE);
    EXPECT_FALSE(tree.BuildLocalPath(wide, text, own));
    const std::uint32_t widest =
        Add(tree, std::u16string(longest, u'v'), tree.root(), 0, ItemKind::PAGE);
    EXPECT_TRUE(tree.BuildLocalPath(widest, text, own));
}

}  // namespace
}  // namespace bw
