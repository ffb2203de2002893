// HTTP crawls through the desktop program, as a user makes them: the address typed into the
// address edit, "Parse Web Site" clicked, the progress dialog confirmed, "Generate Site Map"
// clicked with the folder choice answered; then the tree, the log panel, LOG.txt and
// sitemap.xml are compared with the expected files of tests/e2e/expected/.
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crawl_and_map.h"
#include "expected_files.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "program_run.h"
#include "servers/refusing_port.h"
#include "servers/scoped_environment.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "shell/program_resources.h"
#include "sitemap/xml_validation.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::MatchesExpectedFile;
using test::ReadWholeFile;

// Types address and starts the crawl; then confirms it and writes the map
// (ConfirmCrawlAndWriteMap).
void CrawlAndWriteMap(Application& application, std::u16string_view address,
                      const std::string& mapFolder, const std::string& screenshotName,
                      test::CrawlOutcome& outcome) {
    (void)SetWindowText(application.sourcePanel.addressEdit.window, u"");
    test::TypeText(application.sourcePanel.addressEdit.window, address);
    ASSERT_TRUE(IsWindowEnabled(application.sourcePanel.parseButton.window))
        << "the address was refused";
    test::Click(application.sourcePanel.parseButton.window);
    test::ConfirmCrawlAndWriteMap(application, mapFolder, screenshotName, outcome);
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
    test::CrawlOutcome outcome;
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

// Chooses how many fetches run at once in the crawl options, as a user does.
void ChooseConnections(Application& application, std::u16string_view connections) {
    SendMessage(application.mainWindow.frame.window, WM_COMMAND,
                MakeWParam(COMMAND_CRAWL_OPTIONS, 0), 0);
    ASSERT_TRUE(IsWindow(application.optionsDialog.dialogId));
    ASSERT_TRUE(SetWindowText(application.optionsDialog.connectionsEdit.window, connections));
    test::Click(application.optionsDialog.okButton.window);
}

// The lines of a log with the settings line left out, the crawl times and the map folder
// masked.
std::vector<std::string> ComparableLines(const std::string& log, const std::string& mapFolder) {
    std::vector<std::string> lines;
    std::istringstream in(test::MaskCrawlTimes(test::MaskFolder(log, mapFolder, "<map>")));
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("Crawl settings: ")) lines.push_back(line);
    }
    return lines;
}

TEST_F(HttpCrawlEndToEnd, TheOutcomeIsTheSameWithOneAndWithEightConnections) {
    const test::TempDir configuration;
    const test::ScopedEnvironment settings("XDG_CONFIG_HOME", configuration.Path());
    test::ServedFixture site;
    std::string error;
    ASSERT_TRUE(site.Start("http_basic", "www.example.test", test::UtcTime(2024, 3, 15, 10, 0, 0),
                           {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
        << error;
    const test::TempDir eightFolder;
    test::CrawlOutcome eight;
    int messageBoxes = 0;
    ASSERT_TRUE(test::RunProgram(
        startFolder.Path(),
        [&](Application& application) {
            ChooseConnections(application, u"1");
            CrawlAndWriteMap(application, u"www.example.test/index.html", mapFolder.Path(),
                             "http_crawl_one_connection", outcome);
            ChooseConnections(application, u"8");
            CrawlAndWriteMap(application, u"www.example.test/index.html", eightFolder.Path(),
                             "http_crawl_eight_connections", eight);
        },
        messageBoxes));
    EXPECT_EQ(messageBoxes, 0);

    // The outcome with one connection is the one expected, and eight give the same.
    ExpectFile("http_basic", "tree.txt", outcome.tree);
    ExpectFile("http_basic", "sitemap.xml", ReadWholeFile(MapFile()));
    EXPECT_EQ(eight.tree, outcome.tree);
    EXPECT_EQ(ComparableLines(eight.logPanel, eightFolder.Path()),
              ComparableLines(outcome.logPanel, mapFolder.Path()));
    EXPECT_EQ(ReadWholeFile(eightFolder.Path() + "/sitemap.xml"), ReadWholeFile(MapFile()));
    // LOG.txt holds both crawls, each as the other.
    const std::string logFile = ReadWholeFile(startFolder.Path() + "/LOG.txt");
    const std::size_t second = logFile.find("OK Initializating Internet HTTP Session", 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(ComparableLines(logFile.substr(second), eightFolder.Path()),
              ComparableLines(logFile.substr(0, second), mapFolder.Path()));
    EXPECT_NE(logFile.find("Crawl settings: 1 connection at once"), std::string::npos);
    EXPECT_NE(logFile.find("Crawl settings: 8 connections at once"), std::string::npos);
}

// The page rules fixture over HTTP: its robots.txt, its robots meta elements and canonical
// links, and headers that nginx adds to two of its pages (an X-Robots-Tag and a canonical Link).
TEST_F(HttpCrawlEndToEnd, ObeysWhatTheSiteAsksOfCrawlers) {
    test::ServedFixture site;
    std::string error;
    test::NginxOptions options;
    options.extraServerConfig =
        "location = /plain/page.html { add_header X-Robots-Tag \"noindex\"; }\n"
        "location = /private/open.html {\n"
        "  add_header Link \"<http://www.example.test/docs/manual.html>; rel=\\\"canonical\\\"\";\n"
        "}\n";
    ASSERT_TRUE(site.Start("page_rules", "www.example.test", test::UtcTime(2024, 5, 1, 12, 0, 0),
                           {}, error, options))
        << error;

    Run(u"www.example.test/index.html", "http_crawl_page_rules");

    EXPECT_TRUE(outcome.crawlConfirmed);
    ExpectFile("http_page_rules", "tree.txt", outcome.tree);
    ExpectFile("http_page_rules", "log_panel.txt", Masked(outcome.logPanel));
    ExpectFile("http_page_rules", "LOG.txt", LogFile());
    ExpectFile("http_page_rules", "sitemap.xml", ReadWholeFile(MapFile()));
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
