// Matching by address on trees built for the case: a gone page keeps its directories and the
// user's wish to keep it out of the map, but not one to put it in; names that differ only in
// case match their own spelling first; another site keeps nothing.

#include <gtest/gtest.h>

#include "project/choice_merge.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

std::uint32_t Page(SiteTree& tree, std::u16string_view address) {
    const FilingResult filed =
        tree.AddAddress(u"www.example.test/" + std::u16string(address), AddressOrigin::FROM_SERVER);
    EXPECT_EQ(filed.kind, AddressResult::NEW_PAGE);
    return filed.page;
}

// The item at path below the site: directories, then one of `last` kind.
std::uint32_t Find(const SiteTree& tree, std::u16string_view path, ItemKind last = ItemKind::PAGE) {
    std::uint32_t x = tree.root();
    for (std::size_t start = 0; x != 0 && start <= path.size();) {
        std::size_t end = path.find(u'/', start);
        if (end == std::u16string_view::npos) end = path.size();
        const std::u16string_view name = path.substr(start, end - start);
        x = tree.ChildNamed(x, end == path.size() ? last : ItemKind::BRANCH, name);
        start = end + 1;
    }
    return x;
}

TEST(MergeChoicesTest, AGonePageComesBackWithItsDirectoriesOutOfTheMap) {
    SiteTree earlier;
    ASSERT_TRUE(earlier.CreateSite(u"www.example.test", false));
    const std::uint32_t kept = Page(earlier, u"a/b/kept-out.html");
    const std::uint32_t putIn = Page(earlier, u"a/b/put-in.html");
    (void)Page(earlier, u"stays.html");
    ASSERT_TRUE(earlier.ApplyToBranch(kept, EditKind::CHECK, 2));
    ASSERT_TRUE(earlier.ApplyToBranch(putIn, EditKind::CHECK, 1));
    ASSERT_TRUE(earlier.ApplyToBranch(putIn, EditKind::PRIORITY, 70));
    earlier.SetSiteChangeFrequency(ChangeFrequency::DAILY);

    SiteTree crawled;
    ASSERT_TRUE(crawled.CreateSite(u"WWW.example.TEST", false));
    (void)Page(crawled, u"stays.html");
    (void)Page(crawled, u"zz.html");
    EXPECT_EQ(MergeChoices(earlier, crawled), (MergeCounts{1, 1, 2}));

    for (const std::u16string_view directory : {u"a", u"a/b"}) {
        const std::uint32_t x = Find(crawled, directory, ItemKind::BRANCH);
        ASSERT_NE(x, 0u);
        EXPECT_EQ(crawled.item(x).inMap, 0);
    }
    const std::uint32_t keptOut = Find(crawled, u"a/b/kept-out.html");
    const std::uint32_t wasIn = Find(crawled, u"a/b/put-in.html");
    ASSERT_NE(keptOut, 0u);
    ASSERT_NE(wasIn, 0u);
    EXPECT_EQ(crawled.page(keptOut).state(), PageState::GONE);
    EXPECT_EQ(crawled.page(keptOut).userChoices, CHOSE_IN_MAP);
    EXPECT_EQ(crawled.item(wasIn).inMap, 0);
    EXPECT_EQ(crawled.page(wasIn).userChoices, CHOSE_PRIORITY);
    // Sorted: the recreated directory before the site's pages.
    EXPECT_EQ(crawled.item(crawled.root()).firstChild, Find(crawled, u"a", ItemKind::BRANCH));
    EXPECT_EQ(crawled.siteChangeFrequency(), ChangeFrequency::DAILY);
    // The map walk hands out neither gone page.
    crawled.ClearVisited();
    std::uint32_t page = 0;
    int inMap = 0;
    while (crawled.NextMapPage(page)) {
        EXPECT_NE(crawled.page(page).state(), PageState::GONE);
        (void)crawled.SetVisited(page, true);
        ++inMap;
    }
    EXPECT_EQ(inMap, 2);

    // Removed, the gone pages take the directories that held only them along.
    SiteTree rest;
    EXPECT_EQ(CopyWithoutGonePages(crawled, rest), 2u);
    EXPECT_EQ(rest.count(), 3u);
    EXPECT_EQ(Find(rest, u"a", ItemKind::BRANCH), 0u);
    EXPECT_NE(Find(rest, u"stays.html"), 0u);
    EXPECT_NE(Find(rest, u"zz.html"), 0u);
    EXPECT_EQ(rest.siteChangeFrequency(), ChangeFrequency::DAILY);
}

TEST(MergeChoicesTest, RemovingGonePagesKeepsDirectoriesThatHeldNothing) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(u"www.example.test", false));
    std::uint32_t empty = 0;
    std::uint32_t both = 0;
    std::uint32_t gone = 0;
    std::uint32_t page = 0;
    ASSERT_TRUE(tree.AddItem({.name = u"empty", .parent = tree.root()}, empty));
    ASSERT_TRUE(tree.AddItem({.name = u"both", .parent = tree.root(), .after = empty}, both));
    ASSERT_TRUE(tree.AddItem(
        {.name = u"g.html", .parent = both, .kind = ItemKind::PAGE, .state = PageState::GONE},
        gone));
    ASSERT_TRUE(tree.AddItem(
        {.name = u"p.html", .parent = both, .after = gone, .kind = ItemKind::PAGE}, page));
    SiteTree kept;
    EXPECT_EQ(CopyWithoutGonePages(tree, kept), 1u);
    EXPECT_NE(Find(kept, u"empty", ItemKind::BRANCH), 0u);
    EXPECT_NE(Find(kept, u"both/p.html"), 0u);
    EXPECT_EQ(Find(kept, u"both/g.html"), 0u);
}

TEST(MergeChoicesTest, NamesThatDifferInCaseMatchTheirOwnSpellingFirst) {
    SiteTree earlier;
    ASSERT_TRUE(earlier.CreateSite(u"www.example.test", false));
    std::uint32_t upper = 0;
    std::uint32_t lower = 0;
    ASSERT_TRUE(earlier.AddItem(
        {.name = u"A.html", .parent = earlier.root(), .kind = ItemKind::PAGE}, upper));
    ASSERT_TRUE(earlier.AddItem(
        {.name = u"a.html", .parent = earlier.root(), .after = upper, .kind = ItemKind::PAGE},
        lower));
    ASSERT_TRUE(earlier.ApplyToBranch(lower, EditKind::PRIORITY, 10));

    SiteTree crawled;
    ASSERT_TRUE(crawled.CreateSite(u"www.example.test", false));
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    ASSERT_TRUE(crawled.AddItem(
        {.name = u"A.html", .parent = crawled.root(), .kind = ItemKind::PAGE}, first));
    ASSERT_TRUE(crawled.AddItem(
        {.name = u"a.html", .parent = crawled.root(), .after = first, .kind = ItemKind::PAGE},
        second));
    EXPECT_EQ(MergeChoices(earlier, crawled), (MergeCounts{0, 2, 0}));
    EXPECT_FLOAT_EQ(crawled.page(second).priority, 0.1f);
    EXPECT_EQ(crawled.page(first).userChoices, 0);
}

TEST(MergeChoicesTest, AnotherSiteKeepsNothing) {
    SiteTree earlier;
    ASSERT_TRUE(earlier.CreateSite(u"www.example.test", false));
    ASSERT_TRUE(earlier.ApplyToBranch(Page(earlier, u"a.html"), EditKind::PRIORITY, 10));
    SiteTree crawled;
    ASSERT_TRUE(crawled.CreateSite(u"www.other.test", false));
    const FilingResult page =
        crawled.AddAddress(u"www.other.test/a.html", AddressOrigin::FROM_SERVER);
    EXPECT_EQ(MergeChoices(earlier, crawled), (MergeCounts{1, 0, 0}));
    EXPECT_EQ(crawled.page(page.page).isNew, 1);
    EXPECT_EQ(crawled.page(page.page).userChoices, 0);
    EXPECT_EQ(crawled.count(), 2u);
}

}  // namespace
}  // namespace bw
