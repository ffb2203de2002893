#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "local_crawl_harness.h"
#include "platform/files/scratch_folder.h"
#include "site_image.h"

namespace bw {
namespace {

// The entry every local crawl's log opens with, for the default page rules.
constexpr std::u16string_view PAGE_RULES =
    u"Page rules: robots.txt obeyed, a folder's index file named by its own name, no exclusion "
    u"rules";

using test::LocalCrawlHarness;
using test::SiteImage;
using test::Summary;
using ::testing::ElementsAre;
using ::testing::Pair;

constexpr std::u16string_view NOTHING_FOUND =
    u"Nothing found: no page of the site could be found, so there is no map to generate";

std::u16string U(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

constexpr char16_t DOMAIN[] = u"www.example.test";
const std::string SIMPLE_PAGE = "<html><head><meta charset=\"utf-8\"></head><body>hi</body></html>";

TEST(LocalCrawlTest, SmallSiteIsListedSortedAndRead) {
    SiteImage site;
    site.Write("style.css", "body {}");
    site.Write("img/logo.png", "\x89PNG");
    site.Write("index.html", SIMPLE_PAGE);
    LocalCrawlHarness crawl;

    EXPECT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::u16string root = site.RootText();
    EXPECT_THAT(
        crawl.Entries(),
        ElementsAre(PAGE_RULES, u"OK Local Site Image Crawling " + root, u"OK Site Tree Sorting",
                    u"OK File Parsing " + root + u"/index.html", Summary(1, 1, 0, 1)));
    EXPECT_EQ(crawl.tree.siteName(), DOMAIN);
    EXPECT_THAT(crawl.Children(crawl.tree.root()), ElementsAre(u"img", u"index.html"));
    EXPECT_TRUE(crawl.Children(crawl.Find("img")).empty());
    EXPECT_EQ(crawl.tree.pageCount(), 1u);
    EXPECT_EQ(crawl.tree.processedCount(), 1u);

    const std::uint32_t index = crawl.Find("index.html");
    ASSERT_NE(index, 0u);
    const PageInfo& info = crawl.tree.page(index);
    EXPECT_EQ(info.state(), PageState::REACHED);
    EXPECT_EQ(info.visited(), 1);
    EXPECT_EQ(crawl.tree.item(index).inMap, 1);
    EXPECT_EQ(info.changeFrequency, ChangeFrequency::WEEKLY);
    EXPECT_FLOAT_EQ(info.priority, 0.5f);
    EXPECT_EQ(info.hasDate, 1);

    // A normal end leaves the dialog open with OK enabled; the end is reported by OK alone.
    EXPECT_TRUE(crawl.progressView.exists);
    EXPECT_TRUE(crawl.progress.IsOkEnabled());
    EXPECT_EQ(crawl.finishedCount, 0);
    EXPECT_EQ(crawl.progress.SiteTotal(), 1u);
    EXPECT_EQ(crawl.progress.SitePosition(), 1u);
    EXPECT_EQ(crawl.progressView.Cell(ProgressCell::ADDRESS),
              u"http://www.example.test/index.html");
    EXPECT_EQ(crawl.progressView.Cell(ProgressCell::INNER_SITE), u"1");
    EXPECT_THAT(crawl.sourcePanel.pageCounter, ElementsAre(Pair(0u, 0u), Pair(0u, 1u)));
    EXPECT_EQ(crawl.siteMap.resetCount, 1);
    EXPECT_EQ(crawl.siteMap.rebuildCount, 2);
    EXPECT_EQ(crawl.siteMap.repaintCount, 1);
    EXPECT_EQ(crawl.sourcePanel.repaintCount, 1);
}

TEST(LocalCrawlTest, PagesAreRecognisedByExtensionAndAddressedByTheirFolders) {
    SiteImage site;
    site.Write("INDEX.HTM", SIMPLE_PAGE);
    site.Write("docs/a.html", SIMPLE_PAGE);
    site.Write("docs/shop.PhP", SIMPLE_PAGE);
    site.Write("docs/page.shtml", SIMPLE_PAGE);
    site.Write("docs/README", SIMPLE_PAGE);
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(u"http://" + std::u16string(DOMAIN) + u"/", site.RootText()));

    EXPECT_EQ(crawl.tree.pageCount(), 3u);
    EXPECT_THAT(crawl.Children(crawl.Find("docs")), ElementsAre(u"a.html", u"shop.PhP"));
    std::u16string url;
    ASSERT_TRUE(crawl.tree.BuildUrl(crawl.Find("docs/a.html"), url));
    EXPECT_EQ(url, u"http://www.example.test/docs/a.html");
    EXPECT_EQ(crawl.tree.page(crawl.Find("INDEX.HTM")).state(), PageState::REACHED);
}

TEST(LocalCrawlTest, UndeclaredPageIsAnalysedAndEmptyPageFails) {
    SiteImage site;
    site.Write("plain.html", "<a href=\"linked.html\">x</a> caf\xc3\xa9");
    site.Write("other.html", SIMPLE_PAGE);
    site.Write("empty.html", "");
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::u16string root = site.RootText();
    EXPECT_THAT(
        crawl.Entries(),
        ElementsAre(PAGE_RULES, u"OK Local Site Image Crawling " + root, u"OK Site Tree Sorting",
                    u"Failed File Parsing " + root + u"/empty.html: The file is empty",
                    u"OK File Parsing " + root + u"/other.html",
                    u"OK File Parsing " + root + u"/plain.html",
                    u"Failed File Parsing " + root + u"/linked.html: No such file or directory",
                    Summary(4, 2, 2, 2)));
    const PageInfo& plain = crawl.tree.page(crawl.Find("plain.html"));
    EXPECT_EQ(plain.state(), PageState::REACHED);
    EXPECT_EQ(plain.innerLinks, 1);  // to a page that the listing did not have
    EXPECT_EQ(plain.changeFrequency, ChangeFrequency::WEEKLY);

    const std::uint32_t empty = crawl.Find("empty.html");
    EXPECT_EQ(crawl.tree.page(empty).state(), PageState::LISTED);
    EXPECT_EQ(crawl.tree.item(empty).inMap, 0);
    EXPECT_EQ(crawl.tree.page(empty).changeFrequency, ChangeFrequency::NOT_SET);
    EXPECT_EQ(crawl.tree.page(empty).visited(), 1);
    EXPECT_EQ(crawl.tree.processedCount(), 4u);
}

// Sets TZ for the life of the object.
class ScopedTimeZone {
  public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous.empty()) {
            ::unsetenv("TZ");
        } else {
            ::setenv("TZ", previous.c_str(), 1);
        }
        ::tzset();
    }

  private:
    std::string previous;
};

TEST(LocalCrawlTest, EachPageIsDatedByTheUtcDayOfItsOwnLastWrite) {
    ScopedTimeZone tokyo("JST-9");
    // 00:30 on 10 March 2024 in a zone nine hours east of UTC is 15:30 UTC on 9 March.
    std::tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 10;
    local.tm_min = 30;
    local.tm_isdst = 0;
    const std::time_t justAfterMidnight = std::mktime(&local);
    ASSERT_EQ(justAfterMidnight, 1709998200);

    SiteImage site;
    site.Write("a.html", SIMPLE_PAGE);
    site.Write("a.png", "png");
    site.Write("b.html", SIMPLE_PAGE);
    site.Write("b.png", "png");
    site.SetWriteTime("a.html", justAfterMidnight);
    site.SetWriteTime("a.png", 1'000'000'000);   // 2001-09-09
    site.SetWriteTime("b.html", 1'700'000'000);  // 2023-11-14
    site.SetWriteTime("b.png", 1'000'000'000);
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const PageInfo& a = crawl.tree.page(crawl.Find("a.html"));
    EXPECT_EQ(a.hasDate, 1);
    EXPECT_EQ(std::vector<int>({a.year, a.month, a.day}), std::vector<int>({2024, 3, 9}));
    const PageInfo& b = crawl.tree.page(crawl.Find("b.html"));
    EXPECT_EQ(std::vector<int>({b.year, b.month, b.day}), std::vector<int>({2023, 11, 14}));
}

TEST(LocalCrawlTest, RelativeLinksBetweenFoldersReachTheListedPages) {
    SiteImage site;
    site.Write("index.html", "<a href=\"docs/a.html\">a</a><a href=\"docs/sub/b.html\">b</a>");
    site.Write("docs/a.html",
               "<a href=\"../index.html\">home</a><a href=\"sub/b.html\">b</a>"
               "<a href=\"missing.html\">gone</a>");
    site.Write("docs/sub/b.html",
               "<a href=\"../../index.html\">home</a><a href=\"../a.html\">a</a>");
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    // The three listed pages are linked to again, not filed twice; the missing one is filed
    // from its link, tried like any page, and stays out of the map.
    EXPECT_EQ(crawl.tree.pageCount(), 4u);
    EXPECT_THAT(crawl.Children(crawl.Find("docs")),
                ElementsAre(u"sub", u"a.html", u"missing.html"));
    const std::uint32_t missing = crawl.Find("docs/missing.html");
    EXPECT_EQ(crawl.tree.page(missing).state(), PageState::UNREACHED);
    EXPECT_EQ(crawl.tree.item(missing).inMap, 0);
    EXPECT_THAT(crawl.Entries(),
                ::testing::Contains(u"Failed File Parsing " + site.RootText() +
                                    u"/docs/missing.html: No such file or directory"));
    // Links to listed pages reach them within the allowance: only the new page counts.
    EXPECT_EQ(crawl.tree.page(crawl.Find("docs/a.html")).innerLinks, 1);
    EXPECT_EQ(crawl.progress.InnerSiteCount(), 4u);
    EXPECT_EQ(crawl.tree.processedCount(), 4u);
}

struct UnlistableFolderCase {
    const char* name;
    std::string folder;  // the folder text as entered
    const char16_t* errorText;
};

TEST(LocalCrawlTest, SiteFolderThatCannotBeListedIsReportedAndTheCrawlEndsNormally) {
    SiteImage site;
    site.Write("file.html", SIMPLE_PAGE);
    const std::vector<UnlistableFolderCase> cases = {
        {"missing", site.PathOf("no-such-folder"), u"No such file or directory"},
        {"a file", site.PathOf("file.html"), u"Not a directory"},
        {"empty text", "", u"No such file or directory"},
    };
    for (const UnlistableFolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalCrawlHarness crawl;

        EXPECT_TRUE(crawl.Crawl(DOMAIN, U(c.folder)));

        const std::u16string folderPart = c.folder.empty() ? u"" : u" " + U(c.folder);
        EXPECT_THAT(
            crawl.Entries(),
            ElementsAre(PAGE_RULES,
                        u"Failed Local Site Image Crawling" + folderPart + u": " + c.errorText,
                        u"OK Site Tree Sorting", NOTHING_FOUND, Summary(0, 0, 0, 0)));
        EXPECT_EQ(crawl.tree.count(), 1u);
        EXPECT_TRUE(crawl.progress.IsOkEnabled());
        EXPECT_EQ(crawl.finishedCount, 0);
    }
}

struct EarlyEndCase {
    const char* name;
    std::u16string domain;
    bool rebuildAnswer;
    bool dialogCreatable;
    int resets;
};

TEST(LocalCrawlTest, EarlyEndReportsTheEndAtOnce) {
    SiteImage site;
    site.Write("index.html", SIMPLE_PAGE);
    const std::vector<EarlyEndCase> cases = {
        {"no host", u"http://ab/", true, true, 0},
        {"host the tree refuses", u"a.bc", true, true, 1},
        {"view check fails", DOMAIN, false, true, 1},
        {"no progress dialog", DOMAIN, true, false, 1},
    };
    for (const EarlyEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        LocalCrawlHarness crawl;
        crawl.siteMap.rebuildAnswer = c.rebuildAnswer;
        crawl.progressView.creatable = c.dialogCreatable;

        EXPECT_FALSE(crawl.Crawl(c.domain, site.RootText()));

        EXPECT_EQ(crawl.finishedCount, 1);
        EXPECT_FALSE(crawl.progressView.exists);
        EXPECT_EQ(crawl.siteMap.resetCount, c.resets);
        EXPECT_EQ(crawl.tree.processedCount(), 0u);
    }
}

// A stop asked while the crawl breathes ends it after the entry or page in hand as a normal
// end (OK enabled, the dialog open), keeping what was listed and read.
TEST(LocalCrawlTest, StopEndsTheCrawlAfterTheStepInHandAndKeepsWhatWasFound) {
    SiteImage site;
    for (const char* name : {"a.html", "b.html", "c.html", "d/e.html"})
        site.Write(name, SIMPLE_PAGE);
    struct Case {
        const char* name;
        bool inListing;  // stop at the listing's third entry, else once two pages are read
        bool allListed;
        std::uint32_t pagesRead;
    };
    const Case cases[] = {{"in the listing", true, false, 0}, {"among the pages", false, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalCrawlHarness crawl;
        crawl.control.onBreath = [&] {
            crawl.control.stopRequested =
                c.inListing ? crawl.control.breaths == 3 : crawl.tree.processedCount() == 2;
        };

        EXPECT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

        EXPECT_EQ(crawl.tree.pageCount() == 4, c.allListed) << crawl.tree.pageCount();
        EXPECT_EQ(crawl.tree.processedCount(), c.pagesRead);
        const std::vector<std::u16string> entries = crawl.Entries();
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[entries.size() - 2],
                  u"Stopped by the user: the pages found so far are kept");
        EXPECT_EQ(entries.back(), Summary(crawl.tree.pageCount(), c.pagesRead, 0, c.pagesRead));
        EXPECT_TRUE(crawl.progress.IsOkEnabled());
        EXPECT_TRUE(crawl.progressView.exists);
        EXPECT_EQ(crawl.finishedCount, 0);
    }
}

TEST(LocalCrawlTest, FoldersDeeperThanThirtyLevelsAreListedToo) {
    SiteImage site;
    std::string deep;
    for (int level = 0; level < 40; ++level) deep += "d/";
    site.Write(deep + "bottom.html", SIMPLE_PAGE);
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::uint32_t bottom = crawl.Find(deep + "bottom.html");
    ASSERT_NE(bottom, 0u);
    EXPECT_EQ(crawl.tree.page(bottom).state(), PageState::REACHED);
}

TEST(LocalCrawlTest, LinksWithinTheFolderAreFollowedAndLoopsSkipped) {
    SiteImage site;
    site.Write("v2/index.html", SIMPLE_PAGE);
    site.Link("latest", "v2");
    site.Link("home.html", "v2/index.html");
    site.Link("absolute.html", site.PathOf("v2/index.html"));
    site.Link("absolute", site.PathOf("v2"));
    site.Link("v2/again", "..");
    site.Link("v2/self", ".");
    site.Link("dangling.html", "nothing-here.html");
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    EXPECT_THAT(crawl.Children(crawl.tree.root()),
                ElementsAre(u"absolute", u"latest", u"v2", u"absolute.html", u"home.html"));
    EXPECT_THAT(crawl.Children(crawl.Find("latest")), ElementsAre(u"index.html"));
    EXPECT_THAT(crawl.Children(crawl.Find("v2")), ElementsAre(u"index.html"));
    for (const char* page : {"home.html", "latest/index.html", "v2/index.html", "absolute.html",
                             "absolute/index.html"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(crawl.tree.page(crawl.Find(page)).state(), PageState::REACHED);
    }
}

TEST(LocalCrawlTest, NothingOutsideTheSiteFolderIsOpened) {
    SiteImage site;
    // Read, this page would file the page it links to.
    test::WriteFileBytes(site.OutsidePath() + "/secret.html", "<a href=\"/leaked.html\">x</a>");
    site.Link("out", "../outside");
    site.Link("secret.html", "../outside/secret.html");
    site.Write(
        "index.html",
        "<a href=\"/out/secret.html\">1</a><a href=\"/secret.html\">2</a>"
        "<a href=\"/%2e%2e/outside/secret.html\">3</a><a href=\"/../../outside/x.html\">4</a>");
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    const std::u16string root = site.RootText();
    // The listing skips the page that links out of the folder and says so; the link to a
    // folder out of it is no page and goes unsaid.
    EXPECT_THAT(
        crawl.Entries(),
        ElementsAre(
            PAGE_RULES,
            u"Failed Local Site Image Crawling " + root + u"/secret.html: Outside the site folder",
            u"OK Local Site Image Crawling " + root, u"OK Site Tree Sorting",
            u"OK File Parsing " + root + u"/index.html",
            u"Failed File Parsing " + root + u"/../outside/secret.html: Outside the site folder",
            u"Failed File Parsing " + root + u"/out/secret.html: Outside the site folder",
            u"Failed File Parsing " + root + u"/outside/x.html: No such file or directory",
            u"Failed File Parsing " + root + u"/secret.html: Outside the site folder",
            Summary(5, 1, 4, 1)));
    EXPECT_EQ(crawl.Find("leaked.html"), 0u);
    EXPECT_EQ(crawl.tree.page(crawl.Find("out/secret.html")).state(), PageState::UNREACHED);
}

TEST(LocalCrawlTest, FifoNamedLikeAPageIsRefusedWithoutBlocking) {
    SiteImage site;
    site.Fifo("pipe.html");
    site.Write("index.html", SIMPLE_PAGE);
    LocalCrawlHarness crawl;

    ASSERT_TRUE(crawl.Crawl(DOMAIN, site.RootText()));

    EXPECT_THAT(crawl.Entries(), ::testing::Contains(u"Failed File Parsing " + site.RootText() +
                                                     u"/pipe.html: A named pipe (FIFO), not a "
                                                     u"regular file"));
    EXPECT_EQ(crawl.tree.page(crawl.Find("pipe.html")).state(), PageState::LISTED);
    EXPECT_EQ(crawl.tree.page(crawl.Find("index.html")).state(), PageState::REACHED);
}

// While alive, the process may hold only `spare` more descriptors than it holds now.
class ScopedDescriptorLimit {
  public:
    explicit ScopedDescriptorLimit(rlim_t spare) {
        ::getrlimit(RLIMIT_NOFILE, &previous);
        rlim_t open = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator("/proc/self/fd")) {
            ++open;
        }
        struct rlimit limited = previous;
        limited.rlim_cur = open + spare;
        ::setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~ScopedDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &previous); }

  private:
    struct rlimit previous {};
};

TEST(LocalCrawlTest, SubFolderThatCannotBeListedIsLoggedAndTheRestIsRead) {
    SiteImage site;
    site.Write("a/b/c/d/e/f/g/h/deep.html", SIMPLE_PAGE);
    site.Write("top.html", SIMPLE_PAGE);
    LocalCrawlHarness crawl;
    bool crawled = false;
    {
        ScopedDescriptorLimit limit(6);
        crawled = crawl.Crawl(DOMAIN, site.RootText());
    }
    ASSERT_TRUE(crawled);

    const std::vector<std::u16string> entries = crawl.Entries();
    ASSERT_GE(entries.size(), 3u);
    EXPECT_TRUE(
        entries[1].starts_with(u"Failed Local Site Image Crawling " + site.RootText() + u"/a/"));
    EXPECT_TRUE(entries[1].ends_with(u": Too many open files"));
    EXPECT_EQ(entries[2], u"OK Local Site Image Crawling " + site.RootText());
    EXPECT_EQ(crawl.tree.page(crawl.Find("top.html")).state(), PageState::REACHED);
    EXPECT_EQ(crawl.Find("a/b/c/d/e/f/g/h/deep.html"), 0u);
}

}  // namespace
}  // namespace bw
