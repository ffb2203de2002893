// A crawl run again from a project keeps the user's choices for every page still there,
// gives new pages the crawl's defaults and marks them new, and lists the pages that are gone,
// out of the map: on the fixture site, crawled from its folder, with a page added, one
// removed and one changed between the crawls.

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "local_crawl_harness.h"
#include "platform/files/scratch_folder.h"
#include "project/choice_merge.h"
#include "project/project_file.h"
#include "project_files.h"
#include "site_image.h"
#include "tree_records.h"

namespace bw {
namespace {

using test::LocalCrawlHarness;
using test::Narrow;
using test::SiteImage;
using test::Wide;
using ::testing::HasSubstr;

constexpr char16_t DOMAIN[] = u"www.example.test";
constexpr std::time_t MARCH_2024 = 1710496800;  // 2024-03-15 10:00 UTC
constexpr std::time_t APRIL_2024 = 1713175200;  // 2024-04-15 10:00 UTC

// The fixture site as a folder, every file dated MARCH_2024.
void CopyFixture(const SiteImage& site) {
    const std::filesystem::path fixture =
        std::filesystem::path(BW_TEST_SOURCE_DIR) / "fixtures" / "http_basic";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string relative = std::filesystem::relative(entry.path(), fixture).string();
        site.Write(relative, std::string(std::istreambuf_iterator<char>(in), {}));
        site.SetWriteTime(relative, MARCH_2024);
    }
}

// A crawl of the site's folder; the tree is the crawl's.
struct Crawl {
    explicit Crawl(const SiteImage& site) { EXPECT_TRUE(harness.Crawl(DOMAIN, site.RootText())); }
    std::uint32_t Find(const std::string& path) const { return harness.Find(path); }
    const PageInfo& Page(const std::string& path) const { return harness.tree.page(Find(path)); }
    std::uint8_t InMap(const std::string& path) const {
        return harness.tree.item(Find(path)).inMap;
    }

    LocalCrawlHarness harness;
};

// The project as the user leaves it after the first crawl, saved and opened again.
void SaveAndOpen(const test::ScratchFolder& scratch, const SiteTree& tree, SiteTree& opened) {
    const std::u16string path = Wide(scratch.File("site.bwproj"));
    const ProjectSettings settings{{.kind = SourceKind::LOCAL, .domain = DOMAIN}, false};
    std::u16string problem;
    ASSERT_TRUE(SaveProject(path, settings, tree, problem)) << Narrow(problem);
    ProjectSettings read;
    ASSERT_TRUE(OpenProject(path, read, opened, problem)) << Narrow(problem);
}

TEST(CrawlAgainTest, KeepsTheUsersChoicesMarksNewPagesAndListsTheGoneOnes) {
    test::ScratchFolder scratch;
    SiteImage site;
    CopyFixture(site);
    Crawl first(site);
    SiteTree& edited = first.harness.tree;
    // The user's choices: one page out of the map, the docs monthly, two priorities.
    ASSERT_TRUE(edited.ApplyToBranch(first.Find("about.html"), EditKind::CHECK, 2));
    ASSERT_TRUE(edited.ApplyToBranch(first.Find("docs"), EditKind::CHANGE_FREQUENCY,
                                     static_cast<std::uint8_t>(ChangeFrequency::MONTHLY)));
    ASSERT_TRUE(edited.ApplyToBranch(first.Find("index.html"), EditKind::PRIORITY, 90));
    ASSERT_TRUE(edited.ApplyToBranch(first.Find("private.html"), EditKind::PRIORITY, 20));
    SiteTree project;
    SaveAndOpen(scratch, edited, project);

    // A month later: a page added, one removed, and the home page changed to link the new
    // page rather than the removed one.
    site.Write("news.html", "<html><body><a href=\"index.html\">home</a></body></html>");
    std::filesystem::remove(site.PathOf("private.html"));
    site.Write("index.html",
               "<html><body><a href=\"about.html\">about</a> <a href=\"docs/guide.html\">guide</a> "
               "<a href=\"news.html\">news</a> <a href=\"http://www.elsewhere.test/\">partner</a>"
               "</body></html>");
    site.SetWriteTime("index.html", APRIL_2024);
    Crawl second(site);
    SiteTree& crawled = second.harness.tree;
    const std::uint32_t pagesFound = crawled.pageCount();
    const PageInfo home = second.Page("index.html");
    const MergeCounts counts = MergeChoices(project, crawled);
    LogMergeCounts(second.harness.log, counts);

    EXPECT_EQ(counts, (MergeCounts{1, pagesFound - 1, 1}));
    EXPECT_EQ(second.harness.Entries().back(), u"Pages against the project: 1 new, " +
                                                   Wide(std::to_string(pagesFound - 1)) +
                                                   u" kept, 1 gone");
    // The choices stay the user's.
    EXPECT_EQ(second.InMap("about.html"), 0);
    EXPECT_EQ(second.Page("about.html").userChoices, CHOSE_IN_MAP);
    EXPECT_FLOAT_EQ(second.Page("index.html").priority, 0.9f);
    for (const char* docsPage : {"docs/guide.html", "docs/faq.html"}) {
        SCOPED_TRACE(docsPage);
        EXPECT_EQ(second.Page(docsPage).changeFrequency, ChangeFrequency::MONTHLY);
        EXPECT_EQ(second.Page(docsPage).userChoices, CHOSE_CHANGE_FREQUENCY);
        EXPECT_EQ(second.Page(docsPage).isNew, 0);
    }
    // What the crawl found anew stays the crawl's: the changed page's date and links.
    const PageInfo& changed = second.Page("index.html");
    EXPECT_EQ(changed.month, 4);
    EXPECT_EQ(changed.innerLinks, home.innerLinks);
    EXPECT_EQ(changed.outerLinks, home.outerLinks);
    EXPECT_EQ(changed.outerLinks, 1);
    EXPECT_EQ(changed.changeFrequency, ChangeFrequency::WEEKLY);
    // The new page: the crawl's defaults, marked new.
    const PageInfo& news = second.Page("news.html");
    EXPECT_EQ(news.isNew, 1);
    EXPECT_EQ(news.userChoices, 0);
    EXPECT_EQ(news.changeFrequency, ChangeFrequency::WEEKLY);
    EXPECT_FLOAT_EQ(news.priority, 0.5f);
    EXPECT_EQ(second.InMap("news.html"), 1);
    // The gone page: listed, out of the map, with its earlier record and the user's priority.
    const PageInfo& gone = second.Page("private.html");
    EXPECT_EQ(gone.state(), PageState::GONE);
    EXPECT_EQ(second.InMap("private.html"), 0);
    EXPECT_EQ(gone.userChoices, CHOSE_PRIORITY);
    EXPECT_FLOAT_EQ(gone.priority, 0.2f);
    EXPECT_EQ(gone.month, 3);
    EXPECT_EQ(crawled.item(second.Find("private.html")).image, ItemImage::IMAGE_PAGE_UNREACHED);
    // In its place among its siblings, and the map leaves it out.
    EXPECT_THAT(second.harness.Children(crawled.root()),
                ::testing::IsSupersetOf({u"news.html", u"private.html"}));
    const std::string map = test::WrittenMap(crawled, {}, scratch.Path());
    EXPECT_THAT(map, HasSubstr("news.html"));
    EXPECT_THAT(map, ::testing::Not(HasSubstr("private.html")));
    EXPECT_THAT(map, ::testing::Not(HasSubstr("about.html")));
}

TEST(CrawlAgainTest, AGonePageStaysListedUntilItComesBackWithItsChoices) {
    test::ScratchFolder scratch;
    SiteImage site;
    CopyFixture(site);
    Crawl first(site);
    ASSERT_TRUE(
        first.harness.tree.ApplyToBranch(first.Find("private.html"), EditKind::PRIORITY, 20));
    // The page goes, and the link to it from the home page.
    const std::string privatePage = test::ReadFileBytes(site.PathOf("private.html"));
    const std::string home = test::ReadFileBytes(site.PathOf("index.html"));
    std::filesystem::remove(site.PathOf("private.html"));
    site.Write("index.html", "<html><body><a href=\"about.html\">about</a></body></html>");

    SiteTree project;
    SaveAndOpen(scratch, first.harness.tree, project);
    Crawl second(site);
    EXPECT_EQ(MergeChoices(project, second.harness.tree).gonePages, 1u);
    // Saved with the gone page, opened, crawled again: still gone, nothing new.
    SiteTree again;
    SaveAndOpen(scratch, second.harness.tree, again);
    Crawl third(site);
    const MergeCounts stillGone = MergeChoices(again, third.harness.tree);
    EXPECT_EQ(stillGone.gonePages, 1u);
    EXPECT_EQ(stillGone.newPages, 0u);
    EXPECT_EQ(third.Page("private.html").state(), PageState::GONE);

    // Back again: found, with the priority the user gave it before it went.
    site.Write("private.html", privatePage);
    site.Write("index.html", home);
    SiteTree before;
    SaveAndOpen(scratch, third.harness.tree, before);
    Crawl fourth(site);
    const MergeCounts back = MergeChoices(before, fourth.harness.tree);
    EXPECT_EQ(back.gonePages, 0u);
    EXPECT_EQ(back.newPages, 0u);
    EXPECT_EQ(fourth.Page("private.html").state(), PageState::REACHED);
    EXPECT_FLOAT_EQ(fourth.Page("private.html").priority, 0.2f);
    EXPECT_EQ(fourth.InMap("private.html"), 1);
}

}  // namespace
}  // namespace bw
