// Robots meta elements and canonical link elements as link extraction reads them, and what a
// robots nofollow does to the page's links.
#include "content/page_directives.h"

#include <string>

#include <gtest/gtest.h>

#include "content/link_extraction.h"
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
                 u"<a href=\"http://elsewhere.test/\">outer</a>",
                 LinkMode::COUNT_LINKS);
    EXPECT_EQ(site.OtherPages(),
              (std::vector<std::u16string>{u"http://www.example.test/before.html",
                                           u"http://www.example.test/known.html"}));
    const PageInfo& info = site.Info();
    EXPECT_EQ(info.innerLinks, 1);
    EXPECT_EQ(info.innerNofollowLinks, 2);
    EXPECT_EQ(site.scan.repeatedInnerNofollowCount, 1u);
    EXPECT_EQ(info.outerLinks, 1);

    // A start page (nothing counted) files nothing after the directive either.
    LinkTestSite start;
    ExtractLinks(start.Targets(), 0, start.pageAddress,
                 u"<meta name=robots content=none><a href=\"/x.html\">x</a>", LinkMode::FILE_LINKS);
    EXPECT_TRUE(start.OtherPages().empty());
}

}  // namespace
}  // namespace bw
