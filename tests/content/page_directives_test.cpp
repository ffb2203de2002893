// Robots meta elements and canonical link elements as link extraction reads them, what a
// robots nofollow does to the page's links, and what the directives do to a page in the tree.
#include "content/page_directives.h"

#include <string>

#include <gtest/gtest.h>

#include "content/link_extraction.h"
#include "content/page_rules.h"
#include "link_test_site.h"

namespace bw {
namespace {

using test::LinkTestSite;
using test::Narrow;

struct DirectiveCase {
    const char16_t* html;
    bool noindex;
    bool nofollow;
    const char16_t* canonical;  // as the page's directives hold it
};

TEST(PageDirectivesTest, RobotsMetaAndCanonicalLinksAreReadAsBrowsersSplitMarkup) {
    const DirectiveCase cases[] = {
        {u"<meta name=\"robots\" content=\"noindex\">", true, false, u""},
        {u"<META NAME=ROBOTS CONTENT='NOFOLLOW'>", false, true, u""},
        {u"<meta content=\"none\" name=\" Robots \">", true, true, u""},
        {u"<meta name=\"brindlewick\" content=\"index, nofollow,max-snippet:0\">", false, true,
         u""},
        {u"<meta name=\"robots\" content=\"noindex\"><meta name=\"robots\" content=\"nofollow\">",
         true, true, u""},
        {u"<meta name=\"robots\" content=\"all\">", false, false, u""},
        // Named for another crawler, named twice (the last counts), or without content.
        {u"<meta name=\"otherbot\" content=\"noindex\">", false, false, u""},
        {u"<meta name=\"robots\" name=\"description\" content=\"noindex\">", false, false, u""},
        {u"<meta name=\"robots\">", false, false, u""},
        {u"<meta name=\"&#114;obots\" content=\"no&#105;ndex\">", true, false, u""},
        // Behind a comment or in a script there is no element.
        {u"<!-- <meta name=\"robots\" content=\"noindex\"> -->", false, false, u""},
        {u"<script>'<meta name=\"robots\" content=\"noindex\">'</script>", false, false, u""},
        {u"<link rel=\"canonical\" href=\"/other.html#top\">", false, false,
         u"http://www.example.test/other.html"},
        {u"<LINK REL=\"Alternate Canonical\" HREF=\"page.html?x=1\">", false, false,
         u"http://www.example.test/dir/page.html"},
        {u"<base href=\"/base/\"><link rel=canonical href=\"c.html\">", false, false,
         u"http://www.example.test/base/c.html"},
        // The first canonical of the site counts; another host's or a stylesheet counts not.
        {u"<link rel=\"canonical\" href=\"/a.html\"><link rel=\"canonical\" href=\"/b.html\">",
         false, false, u"http://www.example.test/a.html"},
        {u"<link rel=\"canonical\" href=\"http://elsewhere.test/a.html\">", false, false, u""},
        {u"<link rel=\"stylesheet\" href=\"/s.css\">", false, false, u""},
        {u"<a rel=\"canonical\" href=\"/a.html\">A</a>", false, false, u""},
    };
    for (const DirectiveCase& c : cases) {
        LinkTestSite site;
        ExtractLinks(site.Targets(), site.page, site.pageAddress, c.html, LinkMode::COUNT_LINKS);
        const PageDirectives& found = site.scan.directives;
        EXPECT_EQ(found.noindex, c.noindex) << Narrow(c.html);
        EXPECT_EQ(found.nofollow, c.nofollow) << Narrow(c.html);
        EXPECT_EQ(found.canonical, c.canonical) << Narrow(c.html);
    }
}

TEST(PageDirectivesTest, EveryPageStartsWithoutDirectives) {
    LinkTestSite site;
    ExtractLinks(site.Targets(), site.page, site.pageAddress,
                 u"<meta name=robots content=none><link rel=canonical href=/c.html>",
                 LinkMode::COUNT_LINKS);
    ExtractLinks(site.Targets(), site.page, site.pageAddress, u"<p>plain</p>",
                 LinkMode::COUNT_LINKS);
    EXPECT_FALSE(site.scan.directives.noindex);
    EXPECT_FALSE(site.scan.directives.nofollow);
    EXPECT_TRUE(site.scan.directives.canonical.empty());
}

TEST(PageDirectivesTest, ANofollowPageCountsItsLinksFromTheDirectiveOnAndFilesNone) {
    LinkTestSite site;
    site.File(u"http://www.example.test/known.html", AddressOrigin::FROM_LINK);
    ExtractLinks(site.Targets(), site.page, site.pageAddress,
                 u"<a href=\"/before.html\">filed: before the directive</a>"
                 u"<meta name=\"robots\" content=\"nofollow\">"
                 u"<a href=\"/known.html\">a known page</a>"
                 u"<a href=\"/after.html\">a new page, not filed</a>"
                 u"<a href=\"/after.html\" rel=\"nofollow\">again</a>"
                 u"<a href=\"/" +
                     std::u16string(SiteTree::MAX_SEGMENT_LENGTH + 1, u'x') +
                     u".html\">too long to file</a>"
                     u"<a href=\"http://elsewhere.test/\">outer</a>",
                 LinkMode::COUNT_LINKS);
    EXPECT_EQ(site.OtherPages(),
              (std::vector<std::u16string>{u"http://www.example.test/before.html",
                                           u"http://www.example.test/known.html"}));
    const PageInfo& info = site.Info();
    EXPECT_EQ(info.innerLinks, 1);
    EXPECT_EQ(info.innerNofollowLinks, 2);
    EXPECT_EQ(site.scan.repeatedInnerNofollowCount, 1u);
    EXPECT_EQ(site.scan.refusedInnerLinks, 1u);
    EXPECT_EQ(info.outerLinks, 1);

    // A start page (nothing counted) files nothing after the directive either.
    LinkTestSite start;
    ExtractLinks(start.Targets(), 0, start.pageAddress,
                 u"<meta name=robots content=none><a href=\"/x.html\">x</a>", LinkMode::FILE_LINKS);
    EXPECT_TRUE(start.OtherPages().empty());
}

TEST(PageDirectivesTest, ACanonicalAddressElsewhereOrANoindexLeavesThePageOutOfTheMap) {
    struct Case {
        const char16_t* page;
        bool noindex;
        bool nofollow;
        const char16_t* canonical;
        MapExclusion exclusion;
        bool elsewhere;         // the canonical address names another page or directory
        const char16_t* filed;  // the page that filing the canonical address made; empty: none
    };
    using enum MapExclusion;
    const Case cases[] = {
        // The page itself, in any letter case, and a folder's index file by its folder.
        {u"/a.html", false, false, u"http://www.example.test/a.html", NONE, false, u""},
        {u"/A.html", false, false, u"http://WWW.example.test/a.HTML", NONE, false, u""},
        {u"/index.html", false, false, u"http://www.example.test/", NONE, false, u""},
        {u"/index.html", false, false, u"http://www.example.test", NONE, false, u""},
        {u"/docs/Index.htm", false, false, u"http://www.example.test/docs/", NONE, false, u""},
        // Another page or directory: filed, noted, out of the map.
        {u"/docs/a.html", false, false, u"http://www.example.test/docs/", CANONICAL, true, u""},
        {u"/docs/index.html", false, false, u"http://www.example.test/", CANONICAL, true, u""},
        {u"/a.html", false, false, u"http://www.example.test/b.html", CANONICAL, true,
         u"http://www.example.test/b.html"},
        // noindex names the reason when both apply; nofollow leaves the page in.
        {u"/a.html", true, false, u"http://www.example.test/b.html", NOINDEX, true,
         u"http://www.example.test/b.html"},
        {u"/a.html", true, false, u"", NOINDEX, false, u""},
        {u"/a.html", false, true, u"", NONE, false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.page) + " " + Narrow(c.canonical));
        LinkTestSite site(u"www.example.test", c.page);
        ASSERT_TRUE(site.tree.ConfirmPage(site.page));
        PageDirectives directives;
        directives.noindex = c.noindex;
        directives.nofollow = c.nofollow;
        directives.canonical = c.canonical;
        ApplyPageDirectives(site.tree, site.page, site.pageAddress, directives);
        const PageInfo& info = site.Info();
        EXPECT_EQ(info.exclusion, c.exclusion);
        EXPECT_EQ(site.tree.item(site.page).inMap, c.exclusion == NONE ? 1 : 0);
        EXPECT_EQ((info.flags & page_flag::NOINDEX) != 0, c.noindex);
        EXPECT_EQ((info.flags & page_flag::NOFOLLOW) != 0, c.nofollow);
        EXPECT_EQ(site.tree.notes().Find(site.page, PageNotes::Kind::CANONICAL_ADDRESS),
                  c.elsewhere ? std::u16string_view(c.canonical) : std::u16string_view());
        std::vector<std::u16string> filed;
        if (*c.filed != 0) filed.emplace_back(c.filed);
        EXPECT_EQ(site.OtherPages(), filed);
    }
}

}  // namespace
}  // namespace bw
