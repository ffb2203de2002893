// How the FTP crawl meets failing and hostile servers: refusals for now and for good, cut-off
// downloads, listed sizes that lie, retried listings, hostile names, its caps, lost
// connections and the cost of showing the tree while it grows.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "ftp_crawl_fixture.h"
#include "ftpcrawl/ftp_connection.h"
#include "ftpcrawl/ftp_listing.h"

namespace bw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

constexpr char PAGE[] = "<html><head><meta charset=\"utf-8\"></head><body>page</body></html>";
constexpr char16_t RECONNECTED[] = u"OK Internet FTP Connect Passive Mode ftp.example.test";

class FtpCrawlFaultTest : public test::FtpCrawlTest {
  protected:
    // Writes a small site and answers the script that serves it, its root listed in an order
    // of the server's own.
    test::FtpScript WriteSite() {
        site.Write("index.html", PAGE);
        site.Write("docs/a.html", PAGE);
        site.Write("other/b.html", PAGE);
        return Script().Listing("/",
                                "type=file;size=66; index.html\r\n"
                                "type=dir; docs\r\n"
                                "type=dir; other\r\n");
    }

    std::size_t CountEntries(std::u16string_view start) const {
        std::size_t count = 0;
        for (const std::u16string& entry : EntriesAfterLogin()) count += entry.starts_with(start);
        return count;
    }

    PageState StateOf(const char* path) const {
        return harness.tree.page(harness.Find(path)).state();
    }
};

TEST_F(FtpCrawlFaultTest, ARefusalForGoodFailsItsStepOnceAndTheCrawlGoesOn) {
    Start(WriteSite().FailDownload("/docs/a.html", 550).FailListing("/other", 553));

    ASSERT_TRUE(Crawl());

    EXPECT_THAT(
        EntriesAfterLogin(),
        ElementsAre(u"OK FTP The Directory Crawling /", u"OK FTP The Directory Crawling /docs",
                    u"Failed FTP The Directory Crawling /other: The server refused the "
                    u"request: 553 Scripted failure of MLSD.",
                    u"Failed Internet FTP Open File /docs/a.html: The server refused the "
                    u"request: 550 Scripted failure of RETR.",
                    u"OK Internet FTP Open File /index.html",
                    u"OK Internet FTP Read File /index.html", test::Summary(2, 1, 1, 1)));
    EXPECT_EQ(Pauses(), 0.0);
    EXPECT_EQ(CountCommands("USER "), 1u);
    // The refused page stays as it was but counts as processed; the directory stays empty.
    EXPECT_EQ(StateOf("docs/a.html"), PageState::LISTED);
    EXPECT_EQ(harness.tree.page(harness.Find("docs/a.html")).visited(), 1);
    EXPECT_TRUE(harness.Children(harness.Find("other")).empty());
    EXPECT_EQ(StateOf("index.html"), PageState::REACHED);
    EXPECT_EQ(harness.tree.processedCount(), 2u);
    EXPECT_EQ(harness.progress.SitePosition(), 2u);
}

TEST_F(FtpCrawlFaultTest, ARefusalForNowIsRetriedASecondApartOnTheSameConnection) {
    Start(WriteSite().FailDownload("/index.html", 450, 2).FailListing("/docs", 451, 1));

    ASSERT_TRUE(Crawl());

    const std::u16string failedRead =
        u"Failed Internet FTP Open File /index.html: The server "
        u"refused the request: 450 Scripted failure of RETR.";
    EXPECT_THAT(
        EntriesAfterLogin(),
        ElementsAre(
            u"OK FTP The Directory Crawling /",
            u"Failed FTP The Directory Crawling /docs: The server refused the request: 451 "
            u"Scripted failure of MLSD.",
            u"OK FTP The Directory Crawling /docs", u"OK FTP The Directory Crawling /other",
            u"OK Internet FTP Open File /docs/a.html", u"OK Internet FTP Read File /docs/a.html",
            u"OK Internet FTP Open File /other/b.html", u"OK Internet FTP Read File /other/b.html",
            failedRead, failedRead, u"OK Internet FTP Open File /index.html",
            u"OK Internet FTP Read File /index.html", test::Summary(3, 3, 0, 3)));
    EXPECT_EQ(Pauses(), 3.0);
    EXPECT_EQ(StateOf("index.html"), PageState::REACHED);
    EXPECT_THAT(harness.Children(harness.Find("docs")), ElementsAre(u"a.html"));
}

TEST_F(FtpCrawlFaultTest, AStepFailingForNowIsGivenUpAfterThreeReconnectsAndTheCrawlGoesOn) {
    Start(WriteSite().FailDownload("/docs/a.html", 450));

    ASSERT_TRUE(Crawl());

    // Four attempts on each of four connections, a pause after each of the first three.
    EXPECT_EQ(CountEntries(u"Failed Internet FTP Open File /docs/a.html: "), 16u);
    EXPECT_EQ(CountEntries(RECONNECTED), 3u);
    EXPECT_EQ(CountCommands("RETR a.html"), 16u);
    EXPECT_EQ(CountCommands("USER "), 4u);
    EXPECT_EQ(Pauses(), 12.0);
    EXPECT_EQ(StateOf("docs/a.html"), PageState::LISTED);
    EXPECT_EQ(StateOf("other/b.html"), PageState::REACHED);
    EXPECT_EQ(StateOf("index.html"), PageState::REACHED);
    EXPECT_TRUE(harness.progress.IsOkEnabled());
}

TEST_F(FtpCrawlFaultTest, OnlyAFailedReconnectEndsTheCrawlEarly) {
    Start(WriteSite().FailDownload("/docs/a.html", 450));
    // The server goes away in the third pause, so the reconnect after it finds nobody.
    onSleep = [this](std::uint64_t slept) {
        if (slept == 3 * FTP_RETRY_DELAY_MS) server->Stop();
    };

    EXPECT_FALSE(Crawl());

    const std::u16string cannotConnect = u": The connection to the server failed.";
    const std::vector<std::u16string> entries = Entries();
    ASSERT_GE(entries.size(), 5u);
    EXPECT_THAT(
        std::vector<std::u16string>(entries.end() - 5, entries.end()),
        ElementsAre(u"OK Internet FTP Attempt Connect", u"OK Internet FTP Open",
                    u"Failed Internet FTP Connect Passive Mode ftp.example.test" + cannotConnect,
                    u"Failed Internet FTP Connect Active Mode ftp.example.test" + cannotConnect,
                    test::Summary(3, 0, 0, 0)));
    EXPECT_EQ(CountEntries(u"Failed Internet FTP Connect Passive Mode "), 3u);
    // Three pauses between retries, two between the reconnect's cycles.
    EXPECT_EQ(Pauses(), 5.0);
    EXPECT_EQ(harness.finishedCount, 1);
    EXPECT_FALSE(harness.progressView.exists);
    // The tree keeps what was built; the pages not reached stay unvisited.
    EXPECT_EQ(harness.tree.pageCount(), 3u);
    EXPECT_EQ(harness.tree.processedCount(), 0u);
}

TEST_F(FtpCrawlFaultTest, ADownloadCutOffPartWayIsAFailedReadRetriedAsForNow) {
    const test::FtpScript script = WriteSite();
    site.Write("big.html", std::string(PAGE) + std::string(200'000, ' '));
    Start(test::FtpScript(script)
              .Listing("/", "type=file; big.html\r\ntype=file; index.html\r\n")
              .CutDownload("/big.html", 1000));

    ASSERT_TRUE(Crawl());

    const std::vector<std::u16string> entries = EntriesAfterLogin();
    const auto firstBig =
        std::find(entries.begin(), entries.end(), u"OK Internet FTP Open File /big.html");
    ASSERT_NE(firstBig, entries.end());
    EXPECT_TRUE((firstBig + 1)
                    ->starts_with(u"Failed Internet FTP Read File /big.html: The transfer ended "
                                  u"before the end of the file: 426"));
    EXPECT_EQ(CountEntries(u"Failed Internet FTP Read File /big.html: "), 16u);
    EXPECT_EQ(CountEntries(u"OK Internet FTP Read File /big.html"), 0u);
    EXPECT_EQ(StateOf("big.html"), PageState::LISTED);
    EXPECT_EQ(harness.tree.item(harness.Find("big.html")).inMap, 0);
    EXPECT_EQ(StateOf("index.html"), PageState::REACHED);
}

TEST_F(FtpCrawlFaultTest, EveryFileIsReadToItsEndWhateverSizeTheListingGives) {
    // Links at the end of each file, far beyond the size listed for it.
    const std::string padding(100'000, ' ');
    site.Write("index.html", PAGE + padding + "<a href=\"after-index.html\">x</a>");
    site.Write("huge.html", PAGE + padding + "<a href=\"after-huge.html\">x</a>");
    site.Write("link.html", PAGE + padding + "<a href=\"after-link.html\">x</a>");
    Start(Script().Listing("/",
                           "type=file;size=3; index.html\r\n"
                           "type=file;size=99999999999999; huge.html\r\n"
                           "type=OS.unix=symlink;size=0; link.html\r\n"));

    ASSERT_TRUE(Crawl());

    for (const char* page : {"after-index.html", "after-huge.html", "after-link.html"}) {
        EXPECT_NE(harness.Find(page), 0u) << page;
    }
    for (const char* page : {"index.html", "huge.html", "link.html"}) {
        EXPECT_EQ(StateOf(page), PageState::REACHED) << page;
    }
}

TEST_F(FtpCrawlFaultTest, ARetriedListingIsReadOnceCompleteAndFilesEachNameOnce) {
    site.Write("docs/a.html", PAGE);
    site.Write("docs/b.html", PAGE);
    Start(Script()
              .FailListing("/docs", 450, 1)
              .Listing("/docs",
                       "type=file;size=1; a.html\r\n"
                       "type=file;size=1; b.html\r\n"
                       "type=file;size=1; a.html\r\n"));

    ASSERT_TRUE(Crawl());

    EXPECT_THAT(EntriesAfterLogin(),
                Contains(u"OK FTP The Directory Crawling /docs 1 repeated name filed once"));
    EXPECT_THAT(harness.Children(harness.Find("docs")), ElementsAre(u"a.html", u"b.html"));
    EXPECT_EQ(harness.tree.pageCount(), 2u);
    EXPECT_EQ(CountCommands("RETR a.html"), 1u);
}

TEST_F(FtpCrawlFaultTest, HostileNamesAreRefusedAndCountedAndNeverSent) {
    site.Write("good.html", PAGE);
    const std::string nul(1, '\0');
    Start(Script().Listing("/",
                           "type=cdir; /\r\n"
                           "type=file;size=1; good.html\r\n"
                           "type=file;size=1; ../../etc/passwd.html\r\n"
                           "type=dir; ..\r\n"
                           "type=file;size=1; a\x01"
                           "b.html\r\n"
                           "type=file;size=1; \xFF\xFE.html\r\n"
                           "type=file;size=1; " +
                               std::string(300, 'n') + ".html\r\n" + "type=file;size=1; a" + nul +
                               "b.html\r\n" + "garbage line\r\n"));

    ASSERT_TRUE(Crawl());

    EXPECT_EQ(EntriesAfterLogin().at(0),
              std::u16string(u"OK FTP The Directory Crawling / 1 unreadable line skipped; 6 "
                             u"names refused: 1 \".\" or \"..\", 1 holding \"/\", 2 holding "
                             u"control characters, 1 not UTF-8, 1 longer than 255 bytes"));
    EXPECT_THAT(harness.Children(harness.tree.root()), ElementsAre(u"good.html"));
    for (const std::string& command : server->Commands()) {
        EXPECT_THAT(command, Not(HasSubstr(".."))) << command;
        EXPECT_THAT(command, Not(HasSubstr("passwd"))) << command;
    }
}

TEST_F(FtpCrawlFaultTest, EachCapIsLoggedWhenReached) {
    site.Write("index.html", PAGE);
    // A name of 250 characters per level: the fifth level no longer fits an address.
    const std::string level(250, 'd');
    const std::string deep = level + "/" + level + "/" + level + "/" + level;
    site.Write(deep + "/fits.html", PAGE);
    site.Write(deep + "/" + level + "/toolong.html", PAGE);
    site.Folder("big");
    site.Folder("endless");
    std::string manyEntries;
    for (std::size_t i = 0; i <= MAX_LISTING_ENTRIES; ++i) {
        manyEntries += "type=file;size=1; p" + std::to_string(i) + ".gif\r\n";
    }
    Start(Script().Listing("/big", manyEntries).EndlessListing("/endless", "type=file; x.gif\r\n"));

    ASSERT_TRUE(Crawl());

    const std::u16string deepPath = Utf8ToWide("/" + deep);
    EXPECT_THAT(EntriesAfterLogin(),
                IsSupersetOf(std::vector<std::u16string>{
                    u"OK FTP The Directory Crawling /big listing cut at 100000 entries",
                    u"OK FTP The Directory Crawling " + deepPath +
                        u" 1 name left out, its address longer than 1049 characters"}));
    // The endless listing's one line repeats: filed once, the rest counted as repeats.
    EXPECT_THAT(EntriesAfterLogin(), Contains(::testing::Truly([](const std::u16string& entry) {
                    return entry.starts_with(u"OK FTP The Directory Crawling /endless ") &&
                           entry.ends_with(u" repeated names filed once; listing cut at 16 MiB");
                })));
    EXPECT_NE(harness.Find(deep + "/fits.html"), 0u);
    EXPECT_EQ(harness.Find(deep + "/" + level), 0u);

    // The crawl's own cap on items.
    limits.maxListedItems = 4;
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(harness.tree.count(), 4u);
    EXPECT_EQ(EntriesAfterLogin().at(0),
              u"OK FTP The Directory Crawling / the crawl's cap of 4 items is reached: nothing "
              u"more is listed");
    EXPECT_EQ(CountEntries(u"OK FTP The Directory Crawling "), 1u);
}

TEST_F(FtpCrawlFaultTest, TheTreeViewIsRebuiltAtMostEvery200MsWhileTheListingGrows) {
    for (const char* folder : {"a/x", "a/y", "b", "c"}) site.Folder(folder);
    site.Write("index.html", PAGE);
    Start(Script());

    // A reading 250 ms after the one before at every step: six climbs, each rebuilt, and the
    // rebuild after sorting.
    clockStep = 250;
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(harness.siteMap.rebuildCount, 7);

    // A clock that never reaches the next 200 ms: the rebuild after sorting alone.
    harness.siteMap.rebuildCount = 0;
    clockStep = 0;
    ASSERT_TRUE(Crawl());
    EXPECT_EQ(harness.siteMap.rebuildCount, 1);
}

}  // namespace
}  // namespace bw
