// The model's indexed operations against the step-by-step algorithms, on seeded random
// trees: flat, deep, mixed letter case, equal names, unsorted listings, and a tree that
// grows while it is walked.

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "literal_algorithms.h"
#include "plain_tree.h"
#include "random_trees.h"
#include "sitetree/compare_names.h"

namespace bw {
namespace {

using test::LiteralAddAddress;
using test::LiteralNextMapPage;
using test::LiteralNextUnvisitedPage;
using test::LiteralSort;
using test::PlainTree;
using test::RandomShape;
using test::Snapshot;

struct Scenario {
    const char* label;
    RandomShape shape;
    int size;
};

const Scenario SCENARIOS[] = {
    {"flat", {0, 16}, 300},       {"deep", {4, 3}, 300},      {"mixed", {3, 8}, 400},
    {"equal-names", {2, 2}, 200}, {"wide", {1, 0, 400}, 400},
};
constexpr unsigned SEEDS = 12;

AddressOrigin RandomOrigin(std::mt19937& rng) {
    return std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? AddressOrigin::FROM_SERVER
                                                              : AddressOrigin::FROM_LINK;
}

// Files one random address into both trees and checks that they answer alike.
void FileBoth(std::mt19937& rng, const RandomShape& shape, SiteTree& tree, PlainTree& plain) {
    const std::u16string address = test::RandomAddress(rng, shape);
    const AddressOrigin origin = RandomOrigin(rng);
    const FilingResult got = tree.AddAddress(address, origin);
    const FilingResult expected = LiteralAddAddress(plain, address, origin);
    ASSERT_EQ(got.kind, expected.kind) << std::string(address.begin(), address.end());
    ASSERT_EQ(got.page, expected.page);
    ASSERT_EQ(got.text, expected.text);
}

// Under every parent: branches before pages, each group in ascending name order, and
// no two siblings of one kind with equal names.
void ExpectFiledOrder(const PlainTree& tree) {
    for (std::uint32_t p = 1; p <= tree.count(); ++p) {
        const std::vector<std::uint32_t> children = test::ChildrenOf(tree, p);
        for (std::size_t i = 1; i < children.size(); ++i) {
            const test::PlainItem& a = tree[children[i - 1]];
            const test::PlainItem& b = tree[children[i]];
            const bool pageA = a.kind == ItemKind::PAGE;
            const bool pageB = b.kind == ItemKind::PAGE;
            ASSERT_TRUE(pageA <= pageB) << "a page before a branch under " << p;
            if (pageA == pageB) {
                ASSERT_LT(CompareNames(a.name, b.name), 0) << "out of order under " << p;
            }
        }
    }
}

// A tree filed from random addresses, or listed and then sorted, or listed only.
enum class Build { FILED, SORTED_LISTING, UNSORTED_LISTING };

void BuildRandom(std::mt19937& rng, const Scenario& s, Build build, SiteTree& tree) {
    ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
    if (build == Build::FILED) {
        PlainTree plain = Snapshot(tree);
        for (int i = 0; i < s.size; ++i) FileBoth(rng, s.shape, tree, plain);
        return;
    }
    test::FillRandomListing(rng, tree, s.size, s.shape);
    if (build == Build::SORTED_LISTING) {
        tree.Sort();
    }
}

TEST(OracleComparison, FilingMatchesTheLiteralWalkOfSiblingLists) {
    for (const Scenario& s : SCENARIOS) {
        for (unsigned seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE(std::string(s.label) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            SiteTree tree;
            ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
            PlainTree plain = Snapshot(tree);
            for (int i = 0; i < s.size; ++i)
                ASSERT_NO_FATAL_FAILURE(FileBoth(rng, s.shape, tree, plain));
            ASSERT_EQ(Snapshot(tree), plain);
            ASSERT_NO_FATAL_FAILURE(ExpectFiledOrder(plain));
        }
    }
}

TEST(OracleComparison, LongSiblingListsMatchTheLiteralAlgorithms) {
    // Thousands of siblings sharing long prefixes, filed in random order: the indexes split
    // and regroup many times over. Then both walks over the result.
    const RandomShape shape{1, 0, 3000};
    std::mt19937 rng(5);
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
    PlainTree plain = Snapshot(tree);
    for (int i = 0; i < 8000; ++i) ASSERT_NO_FATAL_FAILURE(FileBoth(rng, shape, tree, plain));
    ASSERT_EQ(Snapshot(tree), plain);
    ASSERT_NO_FATAL_FAILURE(ExpectFiledOrder(plain));

    std::uint32_t page = 0, expectedPage = 0;
    for (std::uint32_t step = 0; LiteralNextUnvisitedPage(plain, expectedPage); ++step) {
        ASSERT_TRUE(tree.NextUnvisitedPage(page)) << "step " << step;
        ASSERT_EQ(page, expectedPage) << "step " << step;
        ASSERT_TRUE(tree.SetVisited(page, true));
        plain[page].visited = 1;
        // Some pages drop out of the map, so that the map walk below skips some.
        const bool inMap = std::uniform_int_distribution<int>(0, 4)(rng) != 0;
        ASSERT_TRUE(tree.SetInMap(page, inMap));
        plain[page].inMap = inMap ? 1 : 0;
    }
    ASSERT_FALSE(tree.NextUnvisitedPage(page));

    tree.ClearVisited();
    plain = Snapshot(tree);
    std::vector<std::uint32_t> order, expectedOrder;
    while (tree.NextMapPage(page)) {
        order.push_back(page);
        ASSERT_TRUE(tree.SetVisited(page, true));
        ASSERT_LE(order.size(), tree.count());
    }
    while (LiteralNextMapPage(plain, page)) {
        expectedOrder.push_back(page);
        plain[page].visited = 1;
    }
    ASSERT_EQ(order, expectedOrder);
    ASSERT_EQ(Snapshot(tree), plain);
}

TEST(OracleComparison, FilingIntoAListingMatchesTheLiteralWalk) {
    // Listings hold names that compare equal; unsorted, and sorted with equals side by side.
    for (const bool sorted : {false, true}) {
        for (unsigned seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE(std::string(sorted ? "sorted" : "unsorted") + " seed " +
                         std::to_string(seed));
            std::mt19937 rng(seed);
            SiteTree tree;
            ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
            test::FillRandomListing(rng, tree, 150, {2, 6});
            if (sorted) {
                tree.Sort();
            }
            PlainTree plain = Snapshot(tree);
            for (int i = 0; i < 150; ++i)
                ASSERT_NO_FATAL_FAILURE(FileBoth(rng, {2, 6}, tree, plain));
            ASSERT_EQ(Snapshot(tree), plain);
        }
    }
}

TEST(OracleComparison, AddressVariantsFindWhatTheLiteralWalkFinds) {
    // Addresses of one page that differ only in letter case (ASCII and Latin-1, and the
    // units CompareNames pairs like letters: [ and {, \u00D7 and \u00F7), dots, slashes and
    // escapes, filed twice each into a filed tree and into listings holding equal names: the
    // lookups, whose hashes the tree derives from the text, find what the walk finds.
    const std::u16string_view variants[] = {
        u"www.example.test/Docs/Guide/intro.html",
        u"www.example.test/docs/guide/INTRO.HTML",
        u"http://WWW.EXAMPLE.TEST/DOCS/GUIDE/Intro.html",
        u"www.example.test/docs//guide///intro.html",
        u"www.example.test//docs/guide/intro.html",
        u"www.example.test/docs/./guide/intro.html",
        u"www.example.test/docs/../docs/guide/intro.html",
        u"www.example.test/./Docs/Guide/intro.html",
        u"www.example.test/docs/guide./intro.html",
        u"www.example.test/docs/gu%69de/intro.html",
        u"www.example.test/%44ocs/guide/intro.html",
        u"www.example.test/docs/guide/intro%2Ehtml",
        u"www.example.test/docs/guide/intro.htm",
        u"www.example.test/docs/guide/",
        u"www.example.test/docs/Guide",
        u"www.example.test/d\u00C4cs/x[1]/\u00D7.html",
        u"www.example.test/D\u00E4CS/X{1}/\u00F7.html",
        u"www.example.test/D\u00E4CS/X{1}/\u00D7.HTML",
    };
    enum class Start { EMPTY, LISTING, SORTED_LISTING };
    for (const Start start : {Start::EMPTY, Start::LISTING, Start::SORTED_LISTING}) {
        SCOPED_TRACE("start " + std::to_string(static_cast<int>(start)));
        SiteTree tree;
        ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
        if (start != Start::EMPTY) {
            // Equal names side by side, as a listing may hold them.
            std::uint32_t docs = 0, other = 0, guide = 0, page = 0;
            const auto branch = [&](std::u16string_view name, std::uint32_t parent,
                                    std::uint32_t& index) {
                return tree.AddItem({.name = name, .parent = parent}, index);
            };
            ASSERT_TRUE(branch(u"docs", tree.root(), docs));
            ASSERT_TRUE(branch(u"DOCS", tree.root(), other));
            ASSERT_TRUE(branch(u"guide", docs, guide));
            ASSERT_TRUE(branch(u"Guide", other, guide));
            ASSERT_TRUE(tree.AddItem({.name = u"Intro.html",
                                      .parent = guide,
                                      .kind = ItemKind::PAGE,
                                      .state = PageState::LISTED,
                                      .image = ItemImage::IMAGE_PAGE_LISTED},
                                     page));
            if (start == Start::SORTED_LISTING) {
                tree.Sort();
            }
        }
        PlainTree plain = Snapshot(tree);
        for (int pass = 0; pass < 2; ++pass) {
            for (const std::u16string_view address : variants) {
                SCOPED_TRACE(std::string(address.begin(), address.end()));
                for (const AddressOrigin origin :
                     {AddressOrigin::FROM_LINK, AddressOrigin::FROM_SERVER}) {
                    const FilingResult expected = LiteralAddAddress(plain, address, origin);
                    const FilingResult got = tree.AddAddress(address, origin);
                    ASSERT_EQ(got.kind, expected.kind);
                    ASSERT_EQ(got.page, expected.page);
                    ASSERT_EQ(got.text, expected.text);
                }
            }
        }
        ASSERT_EQ(Snapshot(tree), plain);
    }
}

TEST(OracleComparison, SortMatchesTheLiteralPlacement) {
    for (const Scenario& s : SCENARIOS) {
        for (unsigned seed = 1; seed <= SEEDS; ++seed) {
            SCOPED_TRACE(std::string(s.label) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            SiteTree tree;
            ASSERT_TRUE(tree.CreateSite(test::RANDOM_HOST, false));
            test::FillRandomListing(rng, tree, s.size, s.shape);
            PlainTree expected = Snapshot(tree);
            LiteralSort(expected);
            tree.Sort();
            ASSERT_EQ(Snapshot(tree), expected);
        }
    }
}

TEST(OracleComparison, CrawlWalkMatchesWhileTheTreeGrows) {
    for (const Scenario& s : SCENARIOS) {
        for (const Build build : {Build::FILED, Build::SORTED_LISTING, Build::UNSORTED_LISTING}) {
            for (unsigned seed = 1; seed <= SEEDS / 2; ++seed) {
                SCOPED_TRACE(std::string(s.label) + " build " +
                             std::to_string(static_cast<int>(build)) + " seed " +
                             std::to_string(seed));
                std::mt19937 rng(seed);
                SiteTree tree;
                ASSERT_NO_FATAL_FAILURE(BuildRandom(rng, s, build, tree));
                for (int step = 0;; ++step) {
                    std::uint32_t page = 0, expectedPage = 0;
                    const bool expected = LiteralNextUnvisitedPage(Snapshot(tree), expectedPage);
                    ASSERT_EQ(tree.NextUnvisitedPage(page), expected) << "step " << step;
                    if (!expected) break;
                    ASSERT_EQ(page, expectedPage) << "step " << step;
                    // Links found on the page are filed at once, anywhere in the tree.
                    const int links =
                        step < 2 * s.size ? std::uniform_int_distribution<int>(0, 2)(rng) : 0;
                    for (int l = 0; l < links; ++l) {
                        (void)tree.AddAddress(test::RandomAddress(rng, s.shape), RandomOrigin(rng));
                    }
                    ASSERT_TRUE(tree.SetVisited(page, true));
                }
            }
        }
    }
}

TEST(OracleComparison, MapWalkMatchesInOrderAndInTheFlagsItLeaves) {
    for (const Scenario& s : SCENARIOS) {
        for (const Build build : {Build::FILED, Build::SORTED_LISTING, Build::UNSORTED_LISTING}) {
            for (unsigned seed = 1; seed <= SEEDS / 2; ++seed) {
                SCOPED_TRACE(std::string(s.label) + " build " +
                             std::to_string(static_cast<int>(build)) + " seed " +
                             std::to_string(seed));
                std::mt19937 rng(seed);
                SiteTree tree;
                ASSERT_NO_FATAL_FAILURE(BuildRandom(rng, s, build, tree));
                for (std::uint32_t i = 1; i <= tree.count(); ++i) {
                    ASSERT_TRUE(
                        tree.SetInMap(i, std::uniform_int_distribution<int>(0, 3)(rng) != 0));
                    ASSERT_TRUE(tree.SetVisited(i, std::uniform_int_distribution<int>(0, 1)(rng)));
                }
                tree.ClearVisited();
                PlainTree plain = Snapshot(tree);
                std::vector<std::uint32_t> order, expectedOrder;
                std::uint32_t page = 0;
                while (tree.NextMapPage(page)) {
                    order.push_back(page);
                    ASSERT_TRUE(tree.SetVisited(page, true));
                    ASSERT_LE(order.size(), tree.count());
                }
                while (LiteralNextMapPage(plain, page)) {
                    expectedOrder.push_back(page);
                    plain[page].visited = 1;
                }
                ASSERT_EQ(order, expectedOrder);
                ASSERT_EQ(Snapshot(tree), plain);
            }
        }
    }
}

}  // namespace
}  // namespace bw
