#include <vector>

#include <gtest/gtest.h>

#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HOST = u"www.example.test";

std::uint32_t Add(SiteTree& tree, std::u16string_view name, std::uint32_t parent,
                  std::uint32_t after, ItemKind kind, std::uint8_t inMap = 1) {
    const ItemImage image =
        kind == ItemKind::BRANCH ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED;
    std::uint32_t index = 0;
    EXPECT_TRUE(tree.AddItem({.name = name,
                              .parent = parent,
                              .after = after,
                              .kind = kind,
                              .state = kind == ItemKind::PAGE ? PageState::LISTED : PageState::NONE,
                              .image = image,
                              .inMap = inMap},
                             index));
    return index;
}

// Every page NextUnvisitedPage hands out, setting visited as a crawl does.
std::vector<std::uint32_t> CrawlOrder(SiteTree& tree) {
    std::vector<std::uint32_t> order;
    std::uint32_t page = 0;
    while (tree.NextUnvisitedPage(page)) {
        order.push_back(page);
        EXPECT_TRUE(tree.SetVisited(page, true));
    }
    return order;
}

// Every page NextMapPage hands out, as the map writer asks.
std::vector<std::uint32_t> MapOrder(SiteTree& tree) {
    tree.ClearVisited();
    std::vector<std::uint32_t> order;
    std::uint32_t page = 0;
    while (tree.NextMapPage(page)) {
        order.push_back(page);
        EXPECT_TRUE(tree.SetVisited(page, true));
    }
    return order;
}

// SITE[B1[B11[p111], p11], B2[p21], B3[], p0]
struct Example {
    SiteTree tree;
    std::uint32_t b1, b11, p111, p11, b2, p21, b3, p0;
    Example() {
        EXPECT_TRUE(tree.CreateSite(HOST, false));
        b1 = Add(tree, u"B1", tree.root(), 0, ItemKind::BRANCH);
        b11 = Add(tree, u"B11", b1, 0, ItemKind::BRANCH);
        p111 = Add(tree, u"p111.html", b11, 0, ItemKind::PAGE);
        p11 = Add(tree, u"p11.html", b1, b11, ItemKind::PAGE);
        b2 = Add(tree, u"B2", tree.root(), b1, ItemKind::BRANCH);
        p21 = Add(tree, u"p21.html", b2, 0, ItemKind::PAGE);
        b3 = Add(tree, u"B3", tree.root(), b2, ItemKind::BRANCH);
        p0 = Add(tree, u"p0.html", tree.root(), b3, ItemKind::PAGE);
    }
};

TEST(NextUnvisitedPage, HandsOutPagesDepthFirstInSiblingOrder) {
    Example e;
    EXPECT_EQ(CrawlOrder(e.tree), (std::vector<std::uint32_t>{e.p111, e.p11, e.p21, e.p0}));
    std::uint32_t page = 0;
    EXPECT_FALSE(e.tree.NextUnvisitedPage(page));
}

TEST(NextUnvisitedPage, RepeatsAPageUntilItIsVisitedAndSeesPagesAddedBehindIt) {
    Example e;
    std::uint32_t page = 0;
    ASSERT_TRUE(e.tree.NextUnvisitedPage(page));
    ASSERT_TRUE(e.tree.NextUnvisitedPage(page));
    EXPECT_EQ(page, e.p111);
    ASSERT_TRUE(e.tree.SetVisited(e.p111, true));
    ASSERT_TRUE(e.tree.SetVisited(e.p11, true));
    ASSERT_TRUE(e.tree.NextUnvisitedPage(page));
    EXPECT_EQ(page, e.p21);
    // A page filed into a part of the tree the walk has passed comes next.
    const std::uint32_t late = Add(e.tree, u"late.html", e.b11, e.p111, ItemKind::PAGE);
    ASSERT_TRUE(e.tree.NextUnvisitedPage(page));
    EXPECT_EQ(page, late);
    ASSERT_TRUE(e.tree.SetVisited(late, true));
    ASSERT_TRUE(e.tree.SetVisited(e.p21, false));  // already unvisited: unchanged
    ASSERT_TRUE(e.tree.NextUnvisitedPage(page));
    EXPECT_EQ(page, e.p21);
}

TEST(NextUnvisitedPage, AnswersFalseWithoutPages) {
    SiteTree empty;
    std::uint32_t page = 0;
    EXPECT_FALSE(empty.NextUnvisitedPage(page));
    ASSERT_TRUE(empty.CreateSite(HOST, false));
    EXPECT_FALSE(empty.NextUnvisitedPage(page));
    Add(empty, u"only-a-branch", empty.root(), 0, ItemKind::BRANCH);
    EXPECT_FALSE(empty.NextUnvisitedPage(page));
}

TEST(NextMapPage, HandsOutALevelsOwnPagesBeforeItsBranches) {
    Example e;
    EXPECT_EQ(MapOrder(e.tree), (std::vector<std::uint32_t>{e.p0, e.p11, e.p111, e.p21}));
    // Written: pages and finished branches visited, the SITE item too.
    for (const std::uint32_t x : {e.tree.root(), e.b1, e.b11, e.b2, e.b3, e.p0, e.p111})
        EXPECT_EQ(e.tree.item(x).page.visited(), 1) << x;
}

TEST(NextMapPage, SkipsPagesOutsideTheMap) {
    Example e;
    ASSERT_TRUE(e.tree.SetInMap(e.p11, false));
    ASSERT_TRUE(e.tree.SetInMap(e.p0, false));
    EXPECT_EQ(MapOrder(e.tree), (std::vector<std::uint32_t>{e.p111, e.p21}));
    EXPECT_EQ(e.tree.item(e.p0).page.visited(), 0);
    EXPECT_EQ(MapOrder(e.tree), (std::vector<std::uint32_t>{e.p111, e.p21}));  // a second run

    SiteTree empty;
    std::uint32_t page = 0;
    EXPECT_FALSE(empty.NextMapPage(page));
}

}  // namespace
}  // namespace bw
