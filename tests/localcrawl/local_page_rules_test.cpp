// What a site asks of crawlers, as the local crawl obeys it: robots.txt from the site folder,
// robots meta elements and canonical links in the page files, and index files named by their
// folder's address. The site is tests/fixtures/page_rules, read where it lies.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "local_crawl_harness.h"
#include "site_image.h"

namespace bw {
namespace {

using test::LocalCrawlHarness;
using test::SiteImage;
using ::testing::Contains;
using ::testing::Not;

constexpr char16_t DOMAIN[] = u"www.example.test";
const std::string FIXTURE = BW_TEST_SOURCE_DIR "/fixtures/page_rules";

std::u16string U(const std::string& text) { return std::u16string(text.begin(), text.end()); }

struct PageExpectation {
    const char* path;
    PageState state;
    std::uint8_t inMap;
    std::uint8_t flags;
    MapExclusion exclusion;
    const char16_t* note;  // the blocking rule or the canonical address
};

class LocalPageRulesTest : public ::testing::Test {
  protected:
    void ExpectPage(const PageExpectation& expected) {
        SCOPED_TRACE(expected.path);
        const std::uint32_t page = crawl.Find(expected.path);
        ASSERT_NE(page, 0u);
        const PageInfo& info = crawl.tree.page(page);
        EXPECT_EQ(info.state(), expected.state);
        EXPECT_EQ(crawl.tree.item(page).inMap, expected.inMap);
        EXPECT_EQ(info.flags, expected.flags);
        EXPECT_EQ(info.exclusion, expected.exclusion);
        const PageNotes& notes = crawl.tree.notes();
        const std::u16string_view note = expected.state == PageState::BLOCKED
                                             ? notes.Find(page, PageNotes::Kind::BLOCKING_RULE)
                                             : notes.Find(page, PageNotes::Kind::CANONICAL_ADDRESS);
        EXPECT_EQ(note, expected.note);
    }

    LocalCrawlHarness crawl;
};

TEST_F(LocalPageRulesTest, RobotsRulesDirectivesAndCanonicalPagesDecideEachPage) {
    ASSERT_TRUE(crawl.Crawl({U(FIXTURE), DOMAIN, {}}));

    using enum PageState;
    constexpr std::uint8_t NO_FLAGS = 0;
    const PageExpectation pages[] = {
        {"index.html", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},
        {"about.html", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},  // names itself
        // An index file naming its folder names itself; the folder's other page names another.
        {"docs/index.html", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},
        {"docs/guide.html", REACHED, 0, NO_FLAGS, MapExclusion::CANONICAL,
         u"http://www.example.test/docs/manual.html"},
        {"docs/manual.html", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},
        {"docs/missing.html", UNREACHED, 0, NO_FLAGS, MapExclusion::NONE, u""},
        // The longest rule decides; '*' and '$' patterns; a prefix rule.
        {"private/secret.html", BLOCKED, 0, NO_FLAGS, MapExclusion::NONE, u"Disallow: /private/"},
        {"private/open.html", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},
        {"shop.php", BLOCKED, 0, NO_FLAGS, MapExclusion::NONE, u"Disallow: /*.php$"},
        {"legacy/index.php", BLOCKED, 0, NO_FLAGS, MapExclusion::NONE, u"Disallow: /*.php$"},
        {"drafts-2024.html", BLOCKED, 0, NO_FLAGS, MapExclusion::NONE, u"Disallow: /drafts"},
        {"noindex.html", REACHED, 0, page_flag::NOINDEX, MapExclusion::NOINDEX, u""},
        {"nofollow.html", REACHED, 1, page_flag::NOFOLLOW, MapExclusion::NONE, u""},
        {"legacy/index.htm", REACHED, 1, NO_FLAGS, MapExclusion::NONE, u""},
    };
    for (const PageExpectation& page : pages) ExpectPage(page);

    // A blocked page is never opened, so its links are never filed; a nofollow page's link to
    // a page the folder lacks is counted, not filed.
    EXPECT_EQ(crawl.Find("private/hidden-link.html"), 0u);
    EXPECT_EQ(crawl.Find("unlisted.html"), 0u);
    EXPECT_EQ(crawl.tree.page(crawl.Find("nofollow.html")).innerNofollowLinks, 1);
    EXPECT_EQ(crawl.tree.processedCount(), crawl.tree.pageCount());

    const std::u16string root = U(FIXTURE);
    const std::vector<std::u16string> entries = crawl.Entries();
    EXPECT_THAT(entries, Contains(u"OK File Parsing " + root + u"/robots.txt"));
    EXPECT_THAT(entries, Contains(u"OK File Parsing " + root +
                                  u"/robots.txt Sitemap: http://www.example.test/sitemap.xml"));
    EXPECT_THAT(entries, Not(Contains(u"OK File Parsing " + root + u"/private/secret.html")));
    EXPECT_THAT(entries, Not(Contains(u"OK File Parsing " + root + u"/shop.php")));
}

TEST_F(LocalPageRulesTest, IndexFilesMayBeNamedByTheirFolderAndRobotsMayBeIgnored) {
    LocalCrawlRequest request{U(FIXTURE), DOMAIN, {}};
    request.pageRules.obeyRobotsTxt = false;
    request.pageRules.indexFileAsDirectory = true;
    ASSERT_TRUE(crawl.Crawl(request));

    const auto flags = [this](const char* path) { return crawl.tree.page(crawl.Find(path)).flags; };
    EXPECT_EQ(flags("index.html"), page_flag::DIRECTORY_ADDRESS);
    EXPECT_EQ(flags("docs/index.html"), page_flag::DIRECTORY_ADDRESS);
    // index.htm stands for its folder before index.php, which is now read like any page.
    EXPECT_EQ(flags("legacy/index.htm"), page_flag::DIRECTORY_ADDRESS);
    EXPECT_EQ(flags("legacy/index.php"), 0);
    EXPECT_EQ(flags("plain/page.html"), 0);
    for (const char* path : {"private/secret.html", "shop.php", "drafts-2024.html"}) {
        EXPECT_EQ(crawl.tree.page(crawl.Find(path)).state(), PageState::REACHED) << path;
    }
    EXPECT_THAT(crawl.Entries(), Not(Contains(u"OK File Parsing " + U(FIXTURE) + u"/robots.txt")));
}

TEST(LocalRobotsTest, AMissingOrEmptyFileAllowsAllAndAnUnreadableOneBlocksAll) {
    struct Case {
        const char* what;
        bool folder;  // robots.txt is a folder: there, but not a file to read
        const char* content;
        PageState state;
    };
    const Case cases[] = {
        {"missing", false, nullptr, PageState::REACHED},
        {"empty", false, "", PageState::REACHED},
        {"not a file", true, nullptr, PageState::BLOCKED},
        {"only comments and other records", false, "# x\nCrawl-delay: 5\nHost: a\n",
         PageState::REACHED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteImage site;
        site.Write("index.html", "<p>home</p>");
        if (c.folder) site.Folder("robots.txt");
        if (c.content != nullptr) site.Write("robots.txt", c.content);
        LocalCrawlHarness crawl;
        ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));
        const std::uint32_t page = crawl.Find("index.html");
        EXPECT_EQ(crawl.tree.page(page).state(), c.state);
        const std::vector<std::u16string> entries = crawl.Entries();
        ASSERT_GE(entries.size(), 4u);
        if (c.state == PageState::BLOCKED) {
            EXPECT_TRUE(entries[3].starts_with(u"Failed File Parsing " + site.RootText() +
                                               u"/robots.txt: "));
            EXPECT_TRUE(entries[3].ends_with(u"; every page is blocked"));
            EXPECT_EQ(crawl.tree.notes().Find(page, PageNotes::Kind::BLOCKING_RULE),
                      u"robots.txt cannot be read");
        } else {
            EXPECT_THAT(entries,
                        Not(Contains(u"Failed File Parsing " + site.RootText() + u"/robots.txt")));
        }
    }
}

TEST(LocalRobotsTest, SitemapLinesAreLoggedOnOneLineEachAndCut) {
    SiteImage site;
    site.Write("index.html", "<p>home</p>");
    site.Write("robots.txt", "Sitemap: http://a.test/\x1b[2J" + std::string(400, 'x') + "\n");
    LocalCrawlHarness crawl;
    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));
    const std::u16string expected = u"OK File Parsing " + site.RootText() +
                                    u"/robots.txt Sitemap: http://a.test/\\x1B[2J" +
                                    std::u16string(300 - 21, u'x');  // 300 characters logged
    EXPECT_THAT(crawl.Entries(), Contains(expected));
}

TEST(LocalCrawlDomainTest, ADomainThatNamesNoSiteIsLoggedWithTheReason) {
    SiteImage site;
    site.Write("index.html", "<p>home</p>");
    const struct {
        std::u16string domain;
        std::u16string entry;
    } cases[] = {
        {u"", u"Failed Local Site Image Crawling: The address names no host"},
        {u"a.io",
         u"Failed Local Site Image Crawling a.io: A site's host name needs at least 5 "
         u"characters"},
    };
    for (const auto& c : cases) {
        LocalCrawlHarness crawl;
        EXPECT_FALSE(crawl.Crawl(c.domain, site.RootText()));
        const std::vector<std::u16string> entries = crawl.Entries();
        ASSERT_GE(entries.size(), 2u);
        EXPECT_TRUE(entries[0].starts_with(u"Page rules: "));
        EXPECT_EQ(entries[1], c.entry);
        EXPECT_EQ(crawl.finishedCount, 1);
    }
}

}  // namespace
}  // namespace bw
