// The FTP crawl's main paths against the scripted FTP server: the order of its steps, the
// listing formats it reads, the dates it gives, what it shows.
#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ftp_crawl_fixture.h"

namespace bw {
namespace {

using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using ::testing::Pair;

constexpr char PAGE[] = "<html><head><meta charset=\"utf-8\"></head><body>page</body></html>";

class FtpCrawlOrderTest : public test::FtpCrawlTest {};

TEST_F(FtpCrawlOrderTest, ListsDepthFirstInListingOrderThenReadsEveryPageInTreeOrder) {
    site.Write("index.html",
               "<a href=\"docs/a.htm\">a</a> <a href=\"http://elsewhere.example.org/\">out</a>");
    site.Write("docs/a.htm", PAGE);
    site.Write("docs/b.gif", "GIF89a");
    site.Folder("a/x");
    site.Folder("b");
    site.SetWriteTime("docs/a.htm", test::UtcSeconds(2023, 11, 14));
    // The root's listing in an order of the server's own: a before b, docs last.
    Start(Script().Listing("/",
                           "type=dir;modify=20240101000000; a\r\n"
                           "type=file;size=80;modify=20240315100000; index.html\r\n"
                           "type=dir;modify=20240101000000; b\r\n"
                           "type=dir;modify=20240101000000; docs\r\n"));

    ASSERT_TRUE(Crawl());

    EXPECT_THAT(
        EntriesAfterLogin(),
        ElementsAre(
            u"OK FTP The Directory Crawling /", u"OK FTP The Directory Crawling /a",
            u"OK FTP The Directory Crawling /a/x", u"OK FTP The Directory Crawling /b",
            u"OK FTP The Directory Crawling /docs", u"OK Internet FTP Open File /docs/a.htm",
            u"OK Internet FTP Read File /docs/a.htm", u"OK Internet FTP Open File /index.html",
            u"OK Internet FTP Read File /index.html", test::Summary(2, 2, 0, 2)));
    // One login for everything; the root's listing is the login's own.
    EXPECT_THAT(server->WorkCommands(),
                ElementsAre("USER crawler", "PASS ****", "CWD /", "MLSD", "CWD /a", "MLSD",
                            "CWD /a/x", "MLSD", "CWD /b", "MLSD", "CWD /docs", "MLSD", "RETR a.htm",
                            "CWD /", "RETR index.html"));

    SiteTree& tree = harness.tree;
    EXPECT_EQ(tree.siteName(), test::SITE_DOMAIN);
    EXPECT_THAT(harness.Children(tree.root()), ElementsAre(u"a", u"b", u"docs", u"index.html"));
    EXPECT_THAT(harness.Children(harness.Find("a")), ElementsAre(u"x"));
    EXPECT_THAT(harness.Children(harness.Find("docs")), ElementsAre(u"a.htm"));
    EXPECT_EQ(tree.pageCount(), 2u);
    EXPECT_EQ(tree.processedCount(), 2u);
    for (const char* path : {"index.html", "docs/a.htm"}) {
        SCOPED_TRACE(path);
        const std::uint32_t page = harness.Find(path);
        ASSERT_NE(page, 0u);
        EXPECT_EQ(tree.page(page).state(), PageState::REACHED);
        EXPECT_EQ(tree.page(page).visited(), 1);
        EXPECT_EQ(tree.item(page).inMap, 1);
        EXPECT_EQ(tree.page(page).changeFrequency, ChangeFrequency::WEEKLY);
        EXPECT_FLOAT_EQ(tree.page(page).priority, 0.5f);
    }
    EXPECT_EQ(test::DateOf(tree, harness.Find("index.html")), "2024-03-15");
    EXPECT_EQ(test::DateOf(tree, harness.Find("docs/a.htm")), "2023-11-14");
    // The link to a listed page is how it is reached, not a repeat; the other host counts.
    EXPECT_EQ(tree.page(harness.Find("index.html")).innerLinks, 0);
    EXPECT_EQ(tree.page(harness.Find("index.html")).outerLinks, 1);

    // A normal end leaves the dialog open with OK enabled; the end is reported by OK alone.
    EXPECT_TRUE(harness.progressView.exists);
    EXPECT_TRUE(harness.progress.IsOkEnabled());
    EXPECT_EQ(harness.finishedCount, 0);
    EXPECT_EQ(harness.progress.SiteTotal(), 2u);
    EXPECT_EQ(harness.progress.SitePosition(), 2u);
    EXPECT_EQ(harness.progressView.Cell(ProgressCell::ADDRESS),
              u"http://www.example.test/index.html");
    EXPECT_THAT(harness.sourcePanel.pageCounter, ElementsAre(Pair(0u, 0u), Pair(0u, 2u)));
    EXPECT_EQ(harness.sourcePanel.repaintCount, 1);
    EXPECT_EQ(harness.siteMap.resetCount, 1);
    EXPECT_EQ(harness.siteMap.rebuildCount, 1) << "the clock stood still while listing";
    EXPECT_EQ(harness.siteMap.repaintCount, 2);
}

TEST_F(FtpCrawlOrderTest, WithoutMlsdTheUnixAndDosFormsOfListAreRead) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t tenDaysAgo =
        std::chrono::duration_cast<std::chrono::seconds>(now).count() - 10 * 86'400;
    site.Write("index.html", PAGE);
    site.Write("old.html", PAGE);
    site.Write("my docs/a b.html", PAGE);
    site.Write("dos/page.html", PAGE);
    site.Folder("dos/sub");
    site.Link("link.html", "index.html");
    site.Link("linked docs", "my docs");
    // Within half a year the server gives hour and minute and no year.
    site.SetWriteTime("index.html", tenDaysAgo);
    site.SetWriteTime("old.html", test::UtcSeconds(2019, 6, 1));
    Start(Script().RefuseMlsd().Listing("/dos",
                                        "03-04-21  05:06PM       <DIR>          sub\r\n"
                                        "03-04-21  05:06PM                 1234 page.html\r\n"));

    ASSERT_TRUE(Crawl());

    SiteTree& tree = harness.tree;
    EXPECT_THAT(harness.Children(tree.root()),
                ElementsAre(u"dos", u"my docs", u"index.html", u"link.html", u"old.html"));
    EXPECT_THAT(harness.Children(harness.Find("dos")), ElementsAre(u"sub", u"page.html"));
    EXPECT_THAT(harness.Children(harness.Find("my docs")), ElementsAre(u"a b.html"));
    EXPECT_EQ(tree.processedCount(), 5u);
    EXPECT_EQ(test::DateOf(tree, harness.Find("index.html")), test::UtcDateText(tenDaysAgo));
    EXPECT_EQ(test::DateOf(tree, harness.Find("old.html")), "2019-06-01");
    EXPECT_EQ(test::DateOf(tree, harness.Find("dos/page.html")), "2021-03-04");
    for (const char* path :
         {"index.html", "link.html", "old.html", "my docs/a b.html", "dos/page.html"}) {
        EXPECT_EQ(tree.page(harness.Find(path)).state(), PageState::REACHED) << path;
    }
    EXPECT_THAT(EntriesAfterLogin(), IsSupersetOf({u"OK FTP The Directory Crawling /dos/sub",
                                                   u"OK FTP The Directory Crawling /my docs"}));
    // MLSD once, LIST from then on; the linked folder is never entered.
    EXPECT_EQ(CountCommands("MLSD"), 1u);
    EXPECT_EQ(CountCommands("LIST"), 4u);
    EXPECT_EQ(CountCommands("CWD /linked docs"), 0u);
}

TEST_F(FtpCrawlOrderTest, NamesAreTheirAddressSegmentsAndReadBackToTheServersBytes) {
    site.Write("index.html",
               "<a href=\"100%25.html\">percent</a> <a href=\"caf%C3%A9.html\">e</a>");
    site.Write("100%.html", PAGE);
    site.Write("caf\xC3\xA9.html", PAGE);
    Start(Script());

    ASSERT_TRUE(Crawl());

    // The links reach the listed pages: none is filed a second time.
    EXPECT_THAT(harness.Children(harness.tree.root()),
                ElementsAre(u"100%25.html", u"caf\u00e9.html", u"index.html"));
    EXPECT_EQ(harness.tree.page(harness.Find("index.html")).innerLinks, 0);
    std::u16string url;
    ASSERT_TRUE(harness.tree.BuildUrl(harness.Find("100%25.html"), url));
    EXPECT_EQ(url, u"http://www.example.test/100%25.html");
    EXPECT_EQ(CountCommands("RETR 100%.html"), 1u);
    EXPECT_EQ(CountCommands("RETR caf\xC3\xA9.html"), 1u);
    EXPECT_EQ(harness.tree.processedCount(), 3u);
    EXPECT_EQ(harness.tree.page(harness.Find("100%25.html")).state(), PageState::REACHED);
}

TEST_F(FtpCrawlOrderTest, APageThatAsksNotToBeIndexedIsReadButLeftOutOfTheMap) {
    site.Write("index.html", PAGE);
    site.Write("private.html", "<meta name=\"robots\" content=\"noindex\"><p>private</p>");
    Start(Script());

    ASSERT_TRUE(Crawl());

    const std::uint32_t page = harness.Find("private.html");
    EXPECT_EQ(harness.tree.page(page).state(), PageState::REACHED);
    EXPECT_EQ(harness.tree.page(page).exclusion, MapExclusion::NOINDEX);
    EXPECT_EQ(harness.tree.item(page).inMap, 0);
    EXPECT_EQ(harness.tree.item(harness.Find("index.html")).inMap, 1);
}

TEST_F(FtpCrawlOrderTest, ExclusionRulesKeepPagesFromTheDownloadOrFromTheMap) {
    site.Write("index.html", PAGE);
    site.Write("private/secret.html", "<a href=\"/only-from-secret.html\">s</a>");
    site.Write("drafts/x.html", "<a href=\"/only-from-drafts.html\">d</a>");
    pageRules.exclusionRules = {{u"/private/**"},
                                {u"^/drafts/", ExclusionRule::Syntax::REGULAR_EXPRESSION,
                                 ExclusionRule::Action::LEAVE_OUT_OF_MAP}};
    Start(Script());

    ASSERT_TRUE(Crawl());

    const SiteTree& tree = harness.tree;
    const std::uint32_t secret = harness.Find("private/secret.html");
    EXPECT_EQ(tree.page(secret).state(), PageState::BLOCKED);
    EXPECT_EQ(tree.page(secret).exclusion, MapExclusion::RULE);
    EXPECT_EQ(tree.notes().Find(secret, PageNotes::Kind::BLOCKING_RULE), u"/private/**");
    EXPECT_EQ(CountCommands("RETR secret.html"), 0u);
    EXPECT_EQ(harness.Find("only-from-secret.html"), 0u);
    const std::uint32_t draft = harness.Find("drafts/x.html");
    EXPECT_EQ(tree.page(draft).state(), PageState::REACHED);
    EXPECT_EQ(tree.page(draft).exclusion, MapExclusion::RULE);
    EXPECT_EQ(tree.item(draft).inMap, 0);
    EXPECT_NE(harness.Find("only-from-drafts.html"), 0u);
    EXPECT_EQ(tree.item(harness.Find("index.html")).inMap, 1);
    EXPECT_EQ(harness.Entries().front(),
              u"Page rules: a folder's index file named by its own name, exclusion rules: do not "
              u"crawl /private/**; leave out of the map re:^/drafts/");
}

TEST_F(FtpCrawlOrderTest, DatesComeFromTheListingElseFromTheServerElseNowhere) {
    site.Write("index.html", "<a href=\"hidden.html\">h</a> <a href=\"missing.html\">m</a>");
    site.Write("dated.html", PAGE);
    site.Write("undated.html", PAGE);
    site.Write("hidden.html", PAGE);  // on the server, not in its listing
    site.SetWriteTime("dated.html", test::UtcSeconds(2023, 1, 1));
    site.SetWriteTime("undated.html", test::UtcSeconds(2022, 5, 6));
    site.SetWriteTime("hidden.html", test::UtcSeconds(2021, 7, 8));
    Start(Script().Listing("/",
                           "type=file;size=1;modify=20200102030405; dated.html\r\n"
                           "type=file;size=1; undated.html\r\n"
                           "type=file; index.html\r\n"));

    ASSERT_TRUE(Crawl());

    const SiteTree& tree = harness.tree;
    EXPECT_EQ(test::DateOf(tree, harness.Find("dated.html")), "2020-01-02");
    EXPECT_EQ(test::DateOf(tree, harness.Find("undated.html")), "2022-05-06");
    EXPECT_EQ(test::DateOf(tree, harness.Find("hidden.html")), "2021-07-08");
    EXPECT_EQ(tree.page(harness.Find("hidden.html")).state(), PageState::REACHED);
    const std::uint32_t missing = harness.Find("missing.html");
    EXPECT_EQ(test::DateOf(tree, missing), "none");
    EXPECT_EQ(tree.page(missing).state(), PageState::UNREACHED);
    EXPECT_EQ(tree.item(missing).inMap, 0);
    EXPECT_EQ(tree.page(missing).visited(), 1);
    // The server is asked only where the listing gave no time, and a missing file once.
    EXPECT_EQ(CountCommands("MDTM dated.html"), 0u);
    EXPECT_EQ(CountCommands("MDTM undated.html"), 1u);
    EXPECT_EQ(CountCommands("MDTM hidden.html"), 1u);
    EXPECT_EQ(CountCommands("RETR missing.html"), 1u);
    EXPECT_EQ(CountCommands("MDTM missing.html"), 0u);
    EXPECT_EQ(Pauses(), 0.0);
    EXPECT_EQ(tree.processedCount(), 5u);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

constexpr char16_t STOPPED[] = u"Stopped by the user: the pages found so far are kept";

class FtpCrawlStopTest : public test::FtpCrawlTest {
  protected:
    void SetUp() override {
        for (const char* page : {"index.html", "a/one.html", "a/two.html", "b/three.html"}) {
            site.Write(page, PAGE);
        }
    }
    // Asks for the stop at the first breath at which stopNow holds.
    void StopWhen(std::function<bool()> stopNow) {
        harness.control.onBreath = [this, stopNow] {
            if (stopNow()) harness.control.stopRequested = true;
        };
    }
};

TEST_F(FtpCrawlStopTest, AStopEndsTheCrawlWithWhatWasFound) {
    struct Case {
        const char* name;
        std::function<bool(const SiteTree&)> stopNow;
        std::size_t listings;   // MLSD commands the server received
        std::size_t downloads;  // RETR commands
        std::uint32_t processed;
    };
    const std::vector<Case> cases = {
        {"after listing /", [](const SiteTree& tree) { return tree.count() > 1; }, 1, 0, 0},
        {"after reading the first page",
         [](const SiteTree& tree) { return tree.processedCount() == 1; }, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.control.stopRequested = false;
        Start(Script());
        StopWhen([this, &c] { return c.stopNow(harness.tree); });

        ASSERT_TRUE(Crawl());

        const std::vector<std::u16string> entries = Entries();
        ASSERT_GE(entries.size(), 2u);
        EXPECT_EQ(entries[entries.size() - 2], STOPPED);
        EXPECT_EQ(CountCommands("MLSD"), c.listings);
        EXPECT_EQ(CountCommands("RETR "), c.downloads);
        EXPECT_EQ(harness.tree.processedCount(), c.processed);
        EXPECT_TRUE(harness.progress.IsOkEnabled()) << "the user confirms the end";
        EXPECT_EQ(harness.finishedCount, 0);
    }
}

TEST_F(FtpCrawlStopTest, AStopEndsAPauseBeforeARetryAndLeavesThePageUnread) {
    Start(Script().FailDownload("/a/one.html", 450));
    onSleep = [this](std::uint64_t) { harness.control.stopRequested = true; };

    ASSERT_TRUE(Crawl());

    EXPECT_LT(Pauses(), 1.0);
    EXPECT_EQ(CountCommands("RETR one.html"), 1u);
    EXPECT_EQ(CountCommands("RETR "), 1u);
    EXPECT_EQ(harness.tree.page(harness.Find("a/one.html")).visited(), 0);
    EXPECT_EQ(Entries().at(Entries().size() - 2), STOPPED);
}

TEST_F(FtpCrawlStopTest, AStopEndsAWaitForASilentServerAtOnce) {
    // Whole reply limits: only the stop can end the wait within the test's time.
    Start(Script().SilentBeforeGreeting());
    int breaths = 0;
    harness.control.onBreath = [&] {
        if (++breaths == 20) harness.control.stopRequested = true;
    };

    EXPECT_FALSE(Crawl());

    EXPECT_THAT(Entries(),
                ElementsAre(u"OK Internet FTP Attempt Connect", u"OK Internet FTP Open", STOPPED,
                            u"Nothing found: no page of the site could be found, so there is no "
                            u"map to generate",
                            test::Summary(0, 0, 0, 0)));
    EXPECT_EQ(Pauses(), 0.0);
    EXPECT_EQ(harness.finishedCount, 1);
}

}  // namespace
}  // namespace bw
