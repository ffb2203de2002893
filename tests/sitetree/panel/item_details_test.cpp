// The detail texts of the site-map panel: states by source, counts, dates, priorities, map
// notes.

#include "sitetree/panel/item_details.h"

#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "sitetree/site_tree.h"

namespace bw {
namespace {

TEST(ItemDetailsTest, StateTextsDependOnTheSourceAndOnlyPagesHaveOne) {
    struct Case {
        ItemKind kind;
        PageState state;
        bool isNew;
        SourceKind source;
        std::u16string text;
    };
    const Case cases[] = {
        {ItemKind::PAGE, PageState::UNREACHED, false, SourceKind::HTTP, u"INACCESSIBLE"},
        {ItemKind::PAGE, PageState::REACHED, false, SourceKind::HTTP, u"ACCESSIBLE"},
        {ItemKind::PAGE, PageState::REDIRECTED, false, SourceKind::HTTP, u"REDIRECTED"},
        {ItemKind::PAGE, PageState::LISTED, false, SourceKind::HTTP, u""},
        {ItemKind::PAGE, PageState::NONE, false, SourceKind::HTTP, u""},
        {ItemKind::PAGE, PageState::LISTED, false, SourceKind::LOCAL, u"UNLINKED"},
        {ItemKind::PAGE, PageState::REACHED, false, SourceKind::LOCAL, u"LINKED"},
        {ItemKind::PAGE, PageState::UNREACHED, false, SourceKind::LOCAL, u""},
        {ItemKind::PAGE, PageState::LISTED, false, SourceKind::FTP, u"UNLINKED"},
        {ItemKind::PAGE, PageState::REACHED, false, SourceKind::FTP, u"LINKED"},
        {ItemKind::PAGE, PageState::BLOCKED, false, SourceKind::HTTP, u"BLOCKED"},
        {ItemKind::PAGE, PageState::BLOCKED, false, SourceKind::LOCAL, u"BLOCKED"},
        {ItemKind::PAGE, PageState::GONE, false, SourceKind::HTTP, u"GONE"},
        {ItemKind::PAGE, PageState::GONE, false, SourceKind::LOCAL, u"GONE"},
        {ItemKind::PAGE, PageState::REACHED, true, SourceKind::HTTP, u"ACCESSIBLE (NEW)"},
        {ItemKind::PAGE, PageState::LISTED, true, SourceKind::HTTP, u"NEW"},
        {ItemKind::BRANCH, PageState::REACHED, false, SourceKind::HTTP, u""},
        {ItemKind::SITE, PageState::REACHED, true, SourceKind::LOCAL, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemStateText(c.kind, c.state, c.isNew, c.source), c.text)
            << "state " << static_cast<int>(c.state) << " source " << static_cast<int>(c.source);
    }
}

TEST(ItemDetailsTest, TheMapNoteSaysWhatDecidesAPagesPlaceInTheMap) {
    SiteTree tree;
    ASSERT_TRUE(tree.CreateSite(u"www.example.test", false));
    const auto file = [&tree](std::u16string_view path, AddressOrigin origin) {
        return tree.AddAddress(u"http://www.example.test" + std::u16string(path), origin).page;
    };
    const std::uint32_t plain = file(u"/plain.html", AddressOrigin::FROM_SERVER);
    const std::uint32_t unread = file(u"/unread.html", AddressOrigin::FROM_LINK);
    const std::uint32_t failed = file(u"/gone.html", AddressOrigin::FROM_LINK);
    tree.page(failed).statusCode = 404;
    const std::uint32_t blocked = file(u"/private/p.html", AddressOrigin::FROM_LINK);
    ASSERT_TRUE(tree.BlockPage(blocked));
    const std::uint32_t hidden = file(u"/hidden.html", AddressOrigin::FROM_SERVER);
    tree.page(hidden).flags = page_flag::NOINDEX | page_flag::NOFOLLOW;
    ASSERT_TRUE(tree.LeaveOutOfMap(hidden, MapExclusion::NOINDEX));
    const std::uint32_t copy = file(u"/copy.html", AddressOrigin::FROM_SERVER);
    ASSERT_TRUE(tree.LeaveOutOfMap(copy, MapExclusion::CANONICAL));
    const std::uint32_t own = file(u"/own.html", AddressOrigin::FROM_SERVER);
    tree.page(own).statusCode = 200;
    tree.page(own).content = ContentKind::HTML;
    tree.page(own).flags = page_flag::NOFOLLOW;
    const std::uint32_t moved = file(u"/moved.html", AddressOrigin::FROM_LINK);
    tree.page(moved).statusCode = 301;
    ASSERT_TRUE(tree.MarkRedirect(moved, u"/new.html"));
    const std::uint32_t picture = file(u"/picture.html", AddressOrigin::FROM_SERVER);
    tree.page(picture).statusCode = 200;
    tree.page(picture).content = ContentKind::OTHER;
    const std::uint32_t xhtml = file(u"/x.html", AddressOrigin::FROM_SERVER);
    tree.page(xhtml).content = ContentKind::XHTML;
    const std::uint32_t excluded = file(u"/tmp/p.html", AddressOrigin::FROM_LINK);
    ASSERT_TRUE(tree.BlockPage(excluded));
    tree.page(excluded).exclusion = MapExclusion::RULE;
    const std::uint32_t skipped = file(u"/drafts/p.html", AddressOrigin::FROM_SERVER);
    tree.page(skipped).flags = page_flag::NOINDEX;
    ASSERT_TRUE(tree.LeaveOutOfMap(skipped, MapExclusion::RULE));

    const struct {
        std::uint32_t page;
        std::u16string_view rule;
        std::u16string_view canonical;
        std::u16string_view note;
        std::u16string_view target = {};
    } cases[] = {
        {plain, u"", u"", u""},
        {unread, u"", u"", u"never written to the map"},
        {failed, u"", u"", u"HTTP 404; never written to the map"},
        {blocked, u"Disallow: /private/", u"",
         u"blocked by robots.txt: Disallow: /private/; never written to the map"},
        {hidden, u"", u"", u"noindex; nofollow; left out of the map: noindex"},
        {copy, u"", u"http://www.example.test/plain.html",
         u"canonical: http://www.example.test/plain.html; left out of the map: not canonical"},
        {own, u"", u"", u"HTTP 200; text/html; nofollow"},
        {moved, u"", u"", u"HTTP 301; redirected to: /new.html; never written to the map",
         u"/new.html"},
        {picture, u"", u"", u"HTTP 200; other content"},
        {xhtml, u"", u"", u"application/xhtml+xml"},
        {excluded, u"/tmp/**", u"", u"not crawled by the rule /tmp/**; never written to the map"},
        {skipped, u"re:^/drafts/", u"", u"noindex; left out of the map by the rule re:^/drafts/"},
        {tree.root(), u"", u"", u""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MapNoteText(tree.page(c.page), c.rule, c.canonical, c.target), c.note) << c.page;
    }
}

TEST(ItemDetailsTest, LinkCountsAreDecimalWithTheirSign) {
    EXPECT_EQ(LinkCountText(0), u"0");
    EXPECT_EQ(LinkCountText(1234), u"1234");
    EXPECT_EQ(LinkCountText(-7), u"-7");
    EXPECT_EQ(LinkCountText(std::numeric_limits<std::int32_t>::min()), u"-2147483648");
}

TEST(ItemDetailsTest, DatesArePaddedAndOnlyShownWhenKnown) {
    PageInfo page;
    page.year = 1999;
    page.month = 3;
    page.day = 9;
    EXPECT_EQ(ModificationDateText(page), u"");
    page.hasDate = 1;
    EXPECT_EQ(ModificationDateText(page), u"1999-03-09");
    page.year = 987;
    page.month = 12;
    page.day = 31;
    EXPECT_EQ(ModificationDateText(page), u"0987-12-31");
}

TEST(ItemDetailsTest, PrioritiesReadBackAsTheirHundredths) {
    struct Case {
        float priority;
        int percent;
        std::u16string text;
    };
    const Case cases[] = {
        {0.0f, 0, u"0.00"},   {0.05f, 5, u"0.05"},  {0.5f, 50, u"0.50"},
        {0.57f, 57, u"0.57"}, {0.29f, 29, u"0.29"}, {0.99f, 99, u"0.99"},
        {1.0f, 100, u"1.00"}, {1.5f, 100, u"1.00"}, {-0.2f, 0, u"0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PriorityPercent(c.priority), c.percent) << c.priority;
        EXPECT_EQ(PriorityText(PriorityPercent(c.priority)), c.text) << c.priority;
    }
    // Every hundredth stored as value / 100 reads back as that value.
    for (int percent = 0; percent <= 100; ++percent) {
        EXPECT_EQ(PriorityPercent(static_cast<float>(percent) / 100.0f), percent);
    }
}

}  // namespace
}  // namespace bw
