#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sitetree/site_tree.h"

namespace bw {
namespace {

constexpr std::u16string_view HOST = u"www.example.test";

struct Entry {
    std::u16string name;
    ItemKind kind;
};

// A SITE item with one directory `dir` whose listing is `entries`, appended in order.
struct Listing {
    SiteTree tree;
    std::uint32_t dir = 0;
    explicit Listing(const std::vector<Entry>& entries) {
        EXPECT_TRUE(tree.CreateSite(HOST, false));
        dir = Append(tree.root(), 0, u"dir", ItemKind::BRANCH);
        std::uint32_t last = 0;
        for (const Entry& e : entries) last = Append(dir, last, e.name, e.kind);
    }
    std::uint32_t Append(std::uint32_t parent, std::uint32_t after, std::u16string_view name,
                         ItemKind kind) {
        std::uint32_t index = 0;
        const ItemImage image =
            kind == ItemKind::BRANCH ? ItemImage::IMAGE_BRANCH : ItemImage::IMAGE_PAGE_LISTED;
        EXPECT_TRUE(
            tree.AddItem({.name = name,
                          .parent = parent,
                          .after = after,
                          .kind = kind,
                          .state = kind == ItemKind::PAGE ? PageState::LISTED : PageState::NONE,
                          .image = image},
                         index));
        return index;
    }
    std::vector<std::u16string> Order() const {
        std::vector<std::u16string> names;
        const TreeItem& d = tree.item(dir);
        if (!d.hasChildren) return names;
        std::uint32_t previous = 0;
        for (std::uint32_t c = d.firstChild;; c = tree.item(c).nextSibling) {
            EXPECT_EQ(tree.item(c).prevSibling, previous);
            names.emplace_back(tree.item(c).name);
            previous = c;
            if (!tree.item(c).hasNextSibling) break;
        }
        EXPECT_EQ(tree.item(previous).nextSibling, 0u);
        return names;
    }
};

TEST(Sort, PutsBranchesFirstThenPagesEachByName) {
    const auto B = ItemKind::BRANCH;
    const auto P = ItemKind::PAGE;
    struct Case {
        std::vector<Entry> listing;
        std::vector<std::u16string> sorted;
    };
    const Case cases[] = {
        {{{u"b.html", P}, {u"Z", B}, {u"A.html", P}, {u"a", B}},
         {u"a", u"Z", u"A.html", u"b.html"}},
        {{{u"x-1", B}, {u"x_1", B}, {u"x1", B}}, {u"x-1", u"x1", u"x_1"}},
        {{{u"c.html", P}, {u"a.html", P}, {u"b.html", P}}, {u"a.html", u"b.html", u"c.html"}},
        {{{u"a", B}, {u"b", B}, {u"c.html", P}}, {u"a", u"b", u"c.html"}},  // already in order
        {{{u"x.html", P}, {u"Docs", B}, {u"DOCS", B}, {u"docs", B}, {u"X.HTML", P}},
         {u"Docs", u"DOCS", u"docs", u"x.html", u"X.HTML"}},  // equals keep listing order
        {{}, {}},
    };
    for (const Case& c : cases) {
        Listing listing(c.listing);
        listing.tree.Sort();
        EXPECT_EQ(listing.Order(), c.sorted);
        const TreeItem& dir = listing.tree.item(listing.dir);
        EXPECT_EQ(dir.hasChildren, c.listing.empty() ? 0 : 1);
        if (!c.sorted.empty()) {
            EXPECT_EQ(listing.tree.item(dir.firstChild).name, c.sorted[0]);
        }
        for (std::uint32_t i = 1; i <= listing.tree.count(); ++i)
            EXPECT_EQ(listing.tree.item(i).mark, i == listing.tree.root() ? 0 : 1) << i;
    }
}

TEST(Sort, OrdersTheWalkOfSubDirectoriesBeforeADirectorysOwnPages) {
    Listing listing({});
    SiteTree& tree = listing.tree;
    const std::uint32_t page = listing.Append(listing.dir, 0, u"z.html", ItemKind::PAGE);
    const std::uint32_t sub = listing.Append(listing.dir, page, u"sub", ItemKind::BRANCH);
    const std::uint32_t inner = listing.Append(sub, 0, u"in.html", ItemKind::PAGE);
    const std::uint32_t top = listing.Append(tree.root(), 0, u"top.html", ItemKind::PAGE);
    tree.Sort();
    std::vector<std::uint32_t> order;
    std::uint32_t next = 0;
    while (tree.NextUnvisitedPage(next)) {
        order.push_back(next);
        ASSERT_TRUE(tree.SetVisited(next, true));
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{inner, page, top}));
}

}  // namespace
}  // namespace bw
