// The user's exclusion rules in a local crawl: a page no rule is meant for is read and mapped,
// a "do not crawl" page is filed as BLOCKED and never opened, a "leave out of the map" page is
// read, its links followed, and left unchecked; the tree notes the rule and the map holds only
// what it should.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "local_crawl_harness.h"
#include "platform/codepage/utf8.h"
#include "platform/files/scratch_folder.h"
#include "servers/temp_dir.h"
#include "site_image.h"
#include "sitemap/site_map_writer.h"

namespace bw {
namespace {

using test::LocalCrawlHarness;
using test::SiteImage;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using Action = ExclusionRule::Action;
using Syntax = ExclusionRule::Syntax;

constexpr char16_t DOMAIN[] = u"www.example.test";

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class LocalExclusionRulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        site.Write("index.html",
                   "<a href=\"/private/a.html\">a</a><a href=\"/drafts/x.html\">x</a>");
        // Were a blocked page read, the page its link names would be filed.
        site.Write("private/a.html", "<a href=\"/only-from-private.html\">p</a>");
        site.Write("private/deep/b.html", "<p>b</p>");
        site.Write("drafts/x.html", "<a href=\"/only-from-drafts.html\">d</a>");
        site.Write("drafts/secret.html", "<a href=\"/only-from-secret.html\">s</a>");
        site.Write("caf\xC3\xA9/menu.html", "<p>menu</p>");
        site.Write("cafe/menu.html", "<p>menu</p>");
        site.Write("robots.txt", "User-agent: *\nDisallow: /private/deep/\n");
        request.folder = site.RootText();
        request.domain = DOMAIN;
        request.pageRules.exclusionRules = {
            {u"/private/**", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
            {u"^/drafts/", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP},
            {u"/caf%C3%A9/*", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP},
            // Letters aside, it matches a page the rule above leaves out of the map: not
            // crawling wins.
            {u"/DRAFTS/secret*", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
        };
    }

    SiteImage site;
    LocalCrawlRequest request;
    LocalCrawlHarness crawl;
};

TEST_F(LocalExclusionRulesTest, EachPageIsCrawledAndMappedAsItsRuleSays) {
    ASSERT_TRUE(crawl.Crawl(request));
    struct Expected {
        std::string path;
        PageState state;
        std::uint8_t inMap;
        MapExclusion exclusion;
        std::u16string rule;
    };
    using enum PageState;
    const Expected pages[] = {
        {"index.html", REACHED, 1, MapExclusion::NONE, u""},
        {"private/a.html", BLOCKED, 0, MapExclusion::RULE, u"/private/**"},
        // robots.txt disallows it too; the user's rule is the one noted.
        {"private/deep/b.html", BLOCKED, 0, MapExclusion::RULE, u"/private/**"},
        {"drafts/x.html", REACHED, 0, MapExclusion::RULE, u"re:^/drafts/"},
        {"drafts/secret.html", BLOCKED, 0, MapExclusion::RULE, u"/DRAFTS/secret*"},
        {"caf\xC3\xA9/menu.html", REACHED, 0, MapExclusion::RULE, u"/caf%C3%A9/*"},
        {"cafe/menu.html", REACHED, 1, MapExclusion::NONE, u""},
    };
    for (const Expected& expected : pages) {
        SCOPED_TRACE(expected.path);
        std::u16string address = u"http://www.example.test/";
        AppendUtf8AsUtf16(expected.path, address);
        const std::uint32_t page = crawl.PageAt(address);
        ASSERT_NE(page, 0u);
        const PageInfo& info = crawl.tree.page(page);
        EXPECT_EQ(info.state(), expected.state);
        EXPECT_EQ(crawl.tree.item(page).inMap, expected.inMap);
        EXPECT_EQ(info.exclusion, expected.exclusion);
        EXPECT_EQ(crawl.tree.notes().Find(page, PageNotes::Kind::BLOCKING_RULE), expected.rule);
        // A blocked page was never opened, so it has no date.
        EXPECT_EQ(info.hasDate, expected.state == BLOCKED ? 0 : 1);
    }
    // The links of the pages read were followed, those of the blocked pages never seen.
    EXPECT_NE(crawl.Find("only-from-drafts.html"), 0u);
    EXPECT_EQ(crawl.Find("only-from-private.html"), 0u);
    EXPECT_EQ(crawl.Find("only-from-secret.html"), 0u);

    const std::vector<std::u16string> entries = crawl.Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(),
              u"Page rules: robots.txt obeyed, a folder's index file named by its own name, "
              u"exclusion rules: do not crawl /private/**; leave out of the map re:^/drafts/; "
              u"leave out of the map /caf%C3%A9/*; do not crawl /DRAFTS/secret*");
    const std::u16string root = site.RootText();
    EXPECT_THAT(entries, Contains(u"OK File Parsing " + root + u"/drafts/x.html"));
    EXPECT_THAT(entries, Not(Contains(u"OK File Parsing " + root + u"/private/a.html")));
    EXPECT_THAT(entries, Not(Contains(u"OK File Parsing " + root + u"/drafts/secret.html")));

    test::TempDir output;
    SiteMapContext context(crawl.tree, crawl.log);
    context.chooseFolder = [&output](std::u16string& folder, std::u16string_view) {
        folder = Wide(output.Path());
        return true;
    };
    ASSERT_TRUE(GenerateSiteMap(context));
    const std::string map = test::ReadFileBytes(output.Path() + "/sitemap.xml");
    EXPECT_THAT(map, HasSubstr("<loc>http://www.example.test/index.html</loc>"));
    EXPECT_THAT(map, HasSubstr("<loc>http://www.example.test/cafe/menu.html</loc>"));
    for (const char* out : {"/private/", "/drafts/", "/caf%C3%A9/"}) {
        EXPECT_THAT(map, Not(HasSubstr("http://www.example.test" + std::string(out)))) << out;
    }
}

}  // namespace
}  // namespace bw
