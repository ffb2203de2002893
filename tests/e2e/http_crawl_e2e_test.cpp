// HTTP crawls through the desktop program, as a user makes them: the address typed into the
// address edit, "Parse Web Site" clicked, the progress dialog confirmed, "Generate Site Map"
// clicked with the folder choice answered; then the tree, the log panel, LOG.txt and
// sitemap.xml are compared with the expected files of tests/e2e/expected/.
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "expected_files.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "program_run.h"
#include "served_fixture.h"
#include "servers/refusing_port.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "sitemap/xml_validation.h"
#include "tree_view_dump.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::MatchesExpectedFile;
using test::ReadWholeFile;

constexpr auto CRAWL_TIME_LIMIT = std::chrono::seconds(60);

// What a user sees of a finished crawl and what it wrote.
struct Outcome {
    std::string tree;
    std::string logPanel;
    bool crawlConfirmed = false;
    bool mapOffered = false;
    bool mapRequested = false;
};

// Types address, starts the crawl and, when the crawl ends normally, confirms its end in the
// progress dialog; then, when the crawl found pages, asks for the map (with its modification
// dates, as at first) in mapFolder.
void CrawlAndWriteMap(Application& application, std::u16string_view address,
                      const std::string& mapFolder, const std::string& screenshotName,
                      Outcome& outcome) {
    test::TypeText(application.sourcePanel.addressEdit.window, address);
    ASSERT_TRUE(IsWindowEnabled(application.sourcePanel.parseButton.window))
        << "the address was refused";
    test::Click(application.sourcePanel.parseButton.window);

    // The crawl ran inside the click; it ends at once or when the user confirms it.
    const WindowHandle okButton = application.progressDialog.OkButton();
    if (IsWindow(okButton)) {
        ASSERT_TRUE(
            test::WaitFor([okButton] { return IsWindowEnabled(okButton); }, CRAWL_TIME_LIMIT));
        test::Click(okButton);
        outcome.crawlConfirmed = true;
    }
    // The end has been handled once the inputs are back.
    ASSERT_TRUE(test::WaitFor(
        [&application] { return IsWindowEnabled(application.sourcePanel.addressEdit.window); }));
    test::ProcessEvents();
    (void)test::SaveScreenshot(application.mainWindow.frame.window, screenshotName);
    outcome.tree =
        WideToUtf8(test::DumpTreeView(application.siteMapPanel.control(SiteMapPanel::TREE)));
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
    outcome.mapOffered = IsWindowEnabled(application.sourcePanel.generateButton.window);
    if (!outcome.mapOffered) return;

    const FolderService previous =
        ReplaceFolderDialog([&](const FolderRequest&, std::u16string& folder) {
            outcome.mapRequested = true;
            folder = Utf8ToWide(mapFolder);
            return true;
        });
    test::Click(application.sourcePanel.generateButton.window);
    (void)ReplaceFolderDialog(previous);
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
}

class HttpCrawlEndToEnd : public ::testing::Test {
  protected:
    // Runs the program from startFolder, crawls address and writes the map into mapFolder.
    void Run(std::u16string_view address, const std::string& screenshotName) {
        int messageBoxes = 0;
        ASSERT_TRUE(test::RunProgram(
            startFolder.Path(),
            [&](Application& application) {
                CrawlAndWriteMap(application, address, mapFolder.Path(), screenshotName, outcome);
            },
            messageBoxes));
        EXPECT_EQ(messageBoxes, 0);
    }

    void ExpectFile(const std::string& scenario, const std::string& name,
                    const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(scenario, name, actual, why)) << why;
    }

    // The map folder is temporary and the times depend on the machine.
    std::string Masked(const std::string& text) const {
        return test::MaskCrawlTimes(test::MaskFolder(text, mapFolder.Path(), "<map>"));
    }
    std::string LogFile() const { return Masked(ReadWholeFile(startFolder.Path() + "/LOG.txt")); }
    std::string MapFile() const { return mapFolder.Path() + "/sitemap.xml"; }

    test::TempDir startFolder;
    test::TempDir mapFolder;
    Outcome outcome;
};

TEST_F(HttpCrawlEndToEnd, CrawlsTheSiteFromItsStartPageAndWritesAValidMap) {
    test::ServedFixture site;
    std::string error;
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
        << error;

    Run(u"www.example.test/index.html", "http_crawl_basic");

    EXPECT_TRUE(outcome.crawlConfirmed);
    EXPECT_TRUE(outcome.mapRequested);
    ExpectFile("http_basic", "tree.txt", outcome.tree);
    ExpectFile("http_basic", "log_panel.txt", Masked(outcome.logPanel));
    ExpectFile("http_basic", "LOG.txt", LogFile());
    ExpectFile("http_basic", "sitemap.xml", ReadWholeFile(MapFile()));
    EXPECT_TRUE(test::ValidatesAgainst(MapFile(), "sitemap.xsd"));
}

TEST_F(HttpCrawlEndToEnd, HostRefusingConnectionsLeavesAnEmptySiteAndNoMap) {
    test::RefusingPort refusing;
    ASSERT_NE(refusing.Port(), 0);
    ScopedHostOverride host("www.example.test", refusing.Port());

    Run(u"www.example.test/index.html", "http_crawl_refused");

    EXPECT_TRUE(outcome.crawlConfirmed);
    EXPECT_FALSE(outcome.mapOffered) << "nothing was found";
    ExpectFile("http_refused", "tree.txt", outcome.tree);
    ExpectFile("http_refused", "LOG.txt", LogFile());
    EXPECT_FALSE(std::filesystem::exists(MapFile()));
}

TEST_F(HttpCrawlEndToEnd, HostTooShortForASiteEndsTheCrawlAtOnce) {
    test::ServedFixture site;
    std::string error;
    ASSERT_TRUE(site.Start("http_basic", "a.io", test::UtcTime(2024, 3, 15, 10, 0, 0), {}, error))
        << error;

    Run(u"a.io/x.html", "http_crawl_short_host");

    EXPECT_FALSE(outcome.crawlConfirmed);
    EXPECT_FALSE(outcome.mapOffered);
    ExpectFile("http_short_host", "tree.txt", outcome.tree);
    ExpectFile("http_short_host", "LOG.txt", LogFile());
    EXPECT_FALSE(std::filesystem::exists(MapFile()));
}

}  // namespace
}  // namespace bw
