// Copies of random trees hold every item with its record in its place, and walk as the
// original walks; a depth-first rebuild refuses what cannot be a tree.

#include "sitetree/tree_rebuild.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tree_records.h"

namespace bw {
namespace {

using test::RecordsOf;

// The addresses a walk hands out, in order, until it ends.
template <typename Next>
std::vector<std::u16string> Walk(SiteTree& tree, Next next) {
    std::vector<std::u16string> addresses;
    std::uint32_t page = 0;
    std::u16string address;
    while ((tree.*next)(page)) {
        EXPECT_TRUE(tree.SetVisited(page, true));
        EXPECT_TRUE(tree.BuildUrl(page, address));
        addresses.push_back(address);
    }
    return addresses;
}

TEST(CopyTreeTest, TheCopyHoldsEveryRecordInPlaceAndWalksAsTheOriginal) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        SiteTree original;
        test::FillVariedTree(rng, original, 300);
        SiteTree copy;
        ASSERT_TRUE(CopyTree(original, copy));
        EXPECT_EQ(RecordsOf(copy), RecordsOf(original));
        EXPECT_EQ(copy.count(), original.count());

        // The walks read the indexes the copy built for itself.
        original.ClearVisited();
        copy.ClearVisited();
        EXPECT_EQ(Walk(copy, &SiteTree::NextMapPage), Walk(original, &SiteTree::NextMapPage));
        original.ClearVisited();
        copy.ClearVisited();
        EXPECT_EQ(Walk(copy, &SiteTree::NextUnvisitedPage),
                  Walk(original, &SiteTree::NextUnvisitedPage));
        // And so does filing into it.
        const FilingResult known =
            copy.AddAddress(u"www.example.test/new/n.html", AddressOrigin::FROM_LINK);
        EXPECT_EQ(
            known.kind,
            original.AddAddress(u"www.example.test/new/n.html", AddressOrigin::FROM_LINK).kind);
        EXPECT_EQ(RecordsOf(copy), RecordsOf(original));
    }
}

TEST(DepthFirstBuilderTest, RefusesWhatCannotBeATree) {
    const ItemRecord site{.name = u"www.example.test", .kind = ItemKind::SITE};
    const ItemRecord branch{.name = u"docs", .kind = ItemKind::BRANCH};
    const ItemRecord page{.name = u"a.html", .kind = ItemKind::PAGE};
    struct Step {
        std::uint32_t depth;
        ItemRecord record;
    };
    struct Case {
        const char* name;
        std::vector<Step> before;  // accepted
        Step refused;
    };
    const std::vector<Case> cases = {
        {"a page first", {}, {0, page}},
        {"an item below no site", {}, {1, page}},
        {"a site name of four characters", {}, {0, {.name = u"a.io", .kind = ItemKind::SITE}}},
        {"a second site", {{0, site}}, {0, site}},
        {"a site below the site", {{0, site}}, {1, site}},
        {"two levels down at once", {{0, site}, {1, branch}}, {3, page}},
        {"an item below a page", {{0, site}, {1, page}}, {2, page}},
        {"an empty name", {{0, site}}, {1, {.name = u"", .kind = ItemKind::PAGE}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SiteTree tree;
        DepthFirstBuilder builder(tree);
        for (const Step& step : c.before) ASSERT_TRUE(builder.Add(step.depth, step.record));
        const std::uint32_t count = tree.count();
        EXPECT_FALSE(builder.Add(c.refused.depth, c.refused.record));
        EXPECT_EQ(tree.count(), count);
    }
}

TEST(DepthFirstBuilderTest, PlacesEachItemUnderTheLastOneLevelAbove) {
    SiteTree tree;
    DepthFirstBuilder builder(tree);
    const std::vector<std::pair<std::uint32_t, ItemRecord>> items = {
        {0, {.name = u"www.example.test", .kind = ItemKind::SITE, .inMap = 1}},
        {1, {.name = u"b", .kind = ItemKind::BRANCH}},
        {2, {.name = u"c", .kind = ItemKind::BRANCH}},
        {3, {.name = u"deep.html", .kind = ItemKind::PAGE}},
        {2, {.name = u"z.html", .kind = ItemKind::PAGE}},
        {1, {.name = u"a", .kind = ItemKind::BRANCH}},  // out of name order, kept so
        {1, {.name = u"top.html", .kind = ItemKind::PAGE, .state = PageState::REACHED}},
    };
    for (const auto& [depth, record] : items) ASSERT_TRUE(builder.Add(depth, record));
    std::vector<std::u16string> addresses;
    (void)VisitDepthFirst(tree, [&](std::uint32_t index, std::uint32_t) {
        std::u16string address;
        EXPECT_TRUE(tree.BuildUrl(index, address));
        addresses.push_back(address);
        return true;
    });
    const std::vector<std::u16string> expected = {u"",
                                                  u"http://www.example.test/b",
                                                  u"http://www.example.test/b/c",
                                                  u"http://www.example.test/b/c/deep.html",
                                                  u"http://www.example.test/b/z.html",
                                                  u"http://www.example.test/a",
                                                  u"http://www.example.test/top.html"};
    EXPECT_EQ(addresses, expected);
    EXPECT_EQ(tree.siteName(), u"www.example.test");
    // The filing index knows the rebuilt names.
    EXPECT_EQ(tree.AddAddress(u"www.example.test/b/c/deep.html", AddressOrigin::FROM_LINK).kind,
              AddressResult::KNOWN_PAGE);
}

}  // namespace
}  // namespace bw
