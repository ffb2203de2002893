#include "tree_records.h"

#include <gtest/gtest.h>

#include "random_trees.h"
#include "sitetree/tree_rebuild.h"

namespace bw::test {

void PrintTo(const RecordedItem& item, std::ostream* out) {
    *out << "{depth " << item.depth << ", name " << std::string(item.name.begin(), item.name.end())
         << ", kind " << int(item.kind) << ", state " << int(item.state) << ", image "
         << int(item.image) << ", inMap " << int(item.inMap) << ", visited " << int(item.visited)
         << ", links " << item.innerLinks << "/" << item.innerNofollowLinks << "/"
         << item.outerLinks << "/" << item.outerNofollowLinks << ", date " << int(item.hasDate)
         << ":" << item.year << "-" << int(item.month) << "-" << int(item.day) << ", new "
         << int(item.isNew) << ", frequency " << int(item.changeFrequency) << ", choices "
         << int(item.userChoices) << ", priority " << item.priority << ", file " << item.fileTime
         << "/" << item.fileSize << ", status " << item.statusCode << ", flags " << int(item.flags)
         << ", exclusion " << int(item.exclusion) << ", notes " << item.blockingRule.size() << "/"
         << item.canonicalAddress.size() << "/" << item.redirectTarget.size() << "}";
}

void PrintTo(const TreeRecords& records, std::ostream* out) {
    *out << "{site " << std::string(records.siteName.begin(), records.siteName.end()) << ", scheme "
         << int(records.siteScheme) << ", frequency " << int(records.siteChangeFrequency)
         << ", pages " << records.pageCount << ", items " << ::testing::PrintToString(records.items)
         << "}";
}

TreeRecords RecordsOf(const SiteTree& tree) {
    TreeRecords records{std::u16string(tree.siteName()),
                        tree.siteScheme(),
                        tree.siteChangeFrequency(),
                        tree.pageCount(),
                        {}};
    (void)VisitDepthFirst(tree, [&](std::uint32_t index, std::uint32_t depth) {
        const TreeItem& item = tree.item(index);
        const PageInfo& page = item.page;
        records.items.push_back(
            {depth,
             std::u16string(item.name),
             page.kind(),
             page.state(),
             item.image,
             item.inMap,
             page.visited(),
             page.innerLinks,
             page.innerNofollowLinks,
             page.outerLinks,
             page.outerNofollowLinks,
             page.hasDate,
             page.day,
             page.month,
             page.year,
             page.isNew,
             page.changeFrequency,
             page.userChoices,
             page.priority,
             page.fileTime,
             page.fileSize,
             page.statusCode,
             page.flags,
             page.exclusion,
             std::u16string(tree.notes().Find(index, PageNotes::Kind::BLOCKING_RULE)),
             std::u16string(tree.notes().Find(index, PageNotes::Kind::CANONICAL_ADDRESS)),
             std::u16string(tree.RedirectTarget(index))});
        return true;
    });
    return records;
}

void FillVariedTree(std::mt19937& rng, SiteTree& tree, int pages) {
    const SiteScheme scheme = rng() % 2 == 0 ? SiteScheme::HTTP : SiteScheme::HTTPS;
    ASSERT_TRUE(tree.CreateSite(RANDOM_HOST, false, scheme));
    const RandomShape shape{3, 6};
    for (int i = 0; i < pages / 2; ++i) {
        const AddressOrigin origin =
            i % 3 == 0 ? AddressOrigin::FROM_SERVER : AddressOrigin::FROM_LINK;
        (void)tree.AddAddress(RandomAddress(rng, shape), origin);
    }
    // Names beyond ASCII, one beyond the first plane.
    for (const char16_t* address :
         {u"www.example.test/caf\u00e9/\u65e5\u672c.html", u"www.example.test/\U0001F600.html"})
        ASSERT_TRUE(tree.AddAddress(address, AddressOrigin::FROM_SERVER).filed());
    // A listing appended below: unsorted lists and equal names.
    FillRandomListing(rng, tree, pages - pages / 2, shape);
    auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int gone = 0; gone < 3; ++gone) {
        std::uint32_t index = 0;
        ASSERT_TRUE(tree.AddItem({.name = u"gone.html",
                                  .parent = tree.root(),
                                  .kind = ItemKind::PAGE,
                                  .state = PageState::GONE,
                                  .image = ItemImage::IMAGE_PAGE_UNREACHED},
                                 index));
    }
    for (std::uint32_t index = 1; index <= tree.count(); ++index) {
        PageInfo& page = tree.page(index);
        page.innerLinks = below(40);
        page.innerNofollowLinks = below(3);
        page.outerLinks = below(4) == 0 ? 70000 : below(10);
        page.outerNofollowLinks = below(5) == 0 ? -1 : 0;
        if (below(3) != 0) {
            page.hasDate = 1;
            page.year = static_cast<std::uint16_t>(1995 + below(40));
            page.month = static_cast<std::uint8_t>(1 + below(12));
            page.day = static_cast<std::uint8_t>(1 + below(31));
        }
        page.fileTime =
            below(2) == 0 ? 0 : 133'000'000'000'000'000ull + static_cast<unsigned>(below(1 << 30));
        page.fileSize = below(2) == 0 ? 0 : 4'000'000'000u - static_cast<unsigned>(below(1000));
        page.isNew = page.kind() == ItemKind::PAGE && below(5) == 0 ? 1 : 0;
        page.statusCode = below(3) == 0 ? 0 : static_cast<std::uint16_t>(below(2) ? 200 : 404);
        page.flags = static_cast<std::uint8_t>(below(8));
        page.exclusion = static_cast<MapExclusion>(below(3));
        if (below(6) == 0)
            tree.SetNote(index, PageNotes::Kind::CANONICAL_ADDRESS,
                         u"http://www.example.test/c\u00e9");
        if (below(9) == 0)
            tree.SetNote(index, PageNotes::Kind::BLOCKING_RULE, u"Disallow: /private");
        if (page.kind() == ItemKind::PAGE && below(12) == 0) {
            ASSERT_TRUE(tree.MarkRedirect(
                index, below(2) == 0 ? u"/moved/t\u00e9.html" : u"https://www.elsewhere.test/"));
            page.statusCode = 301;
        }
        // As a crawl leaves a page read: weekly, priority one half.
        if (page.kind() == ItemKind::PAGE && below(2) == 0) {
            page.changeFrequency = ChangeFrequency::WEEKLY;
            page.priority = 0.5f;
        }
        if (below(2) == 0) {
            ASSERT_TRUE(tree.SetVisited(index, true));
        }
        if (below(4) == 0) {
            ASSERT_TRUE(tree.SetInMap(index, below(2) == 0));
        }
    }
    // The user's edits, on pages and on whole branches.
    for (int edit = 0; edit < pages / 4; ++edit) {
        const auto index = static_cast<std::uint32_t>(1 + below(static_cast<int>(tree.count())));
        const auto kind = static_cast<EditKind>(1 + below(3));
        const int value = kind == EditKind::CHECK              ? 1 + below(2)
                          : kind == EditKind::CHANGE_FREQUENCY ? 1 + below(7)
                                                               : below(101);
        ASSERT_TRUE(tree.ApplyToBranch(index, kind, static_cast<std::uint8_t>(value)));
    }
    tree.SetSiteChangeFrequency(static_cast<ChangeFrequency>(1 + below(7)));
}

}  // namespace bw::test
