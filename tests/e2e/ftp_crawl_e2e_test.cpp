// FTP crawls through the desktop program, as a user makes them: FTP chosen, the server and the
// site's domain typed, "Parse Web Site" clicked, the user name and password typed into the
// login dialog and OK clicked, the progress dialog confirmed, "Generate Site Map" clicked with
// the folder choice answered; then the tree, the log panel, LOG.txt and sitemap.xml are
// compared with the expected files of tests/e2e/expected/, the map is validated, and every
// file the program wrote is searched for the password.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "crawl_and_map.h"
#include "expected_files.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "program_run.h"
#include "servers/refusing_port.h"
#include "servers/scripted_ftp_server.h"
#include "servers/served_fixture.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "sitemap/xml_validation.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::MatchesExpectedFile;
using test::ReadWholeFile;

constexpr char USER[] = "anna";
constexpr char PASSWORD[] = "Lim3-Tree-Pa55";

struct Outcome {
    test::CrawlOutcome crawl;
    bool dialogOpened = false;
    bool passwordKept = true;  // the dialog still held the password after the crawl
};

void CrawlServerAndWriteMap(Application& application, const std::string& mapFolder,
                            const std::string& screenshotName, Outcome& outcome) {
    SourcePanelWindow& panel = application.sourcePanel;
    test::Click(panel.ftpRadio.window);
    test::TypeText(panel.addressEdit.window, u"ftp.example.test");
    test::TypeText(panel.domainEdit.window, u"www.example.test");
    ASSERT_TRUE(IsWindowEnabled(panel.parseButton.window)) << "the inputs were refused";
    test::Click(panel.parseButton.window);

    FtpCredentialsDialog& dialog = application.ftpDialog;
    ASSERT_TRUE(IsWindow(dialog.dialogId)) << "no login dialog";
    outcome.dialogOpened = true;
    test::TypeText(dialog.userEdit.window, Utf8ToWide(USER));
    test::TypeText(dialog.passwordEdit.window, Utf8ToWide(PASSWORD));
    ASSERT_TRUE(IsWindowEnabled(dialog.okButton.window));
    test::Click(dialog.okButton.window);
    outcome.passwordKept = !dialog.Password().empty();

    test::ConfirmCrawlAndWriteMap(application, mapFolder, screenshotName, outcome.crawl);
}

class FtpCrawlEndToEnd : public ::testing::Test {
  protected:
    // Serves the fixture site on the scripted FTP server as ftp.example.test, with the faults
    // of script, and runs the program's crawl of it.
    void Run(test::FtpScript script, const std::string& screenshotName) {
        std::string error;
        ASSERT_TRUE(
            test::CopyFixture("http_basic", site.Path(), test::UtcTime(2024, 3, 15, 10, 0, 0),
                              {{"about.html", test::UtcTime(2023, 12, 24, 23, 59, 59)}}, error))
            << error;
        ASSERT_TRUE(server.Start(script.Serve(site.Path()).Account(USER, PASSWORD), error))
            << error;
        ScopedHostOverride ftpHost("ftp.example.test", server.Port());
        int messageBoxes = 0;
        ASSERT_TRUE(test::RunProgram(
            startFolder.Path(),
            [&](Application& application) {
                CrawlServerAndWriteMap(application, mapFolder.Path(), screenshotName, outcome);
            },
            messageBoxes));
        EXPECT_EQ(messageBoxes, 0);
    }

    void ExpectFile(const std::string& scenario, const std::string& name,
                    const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(scenario, name, actual, why)) << why;
    }

    // The crawl, the map and the password's fate, as every scenario has them.
    void ExpectCrawledMappedAndNoPasswordLeft(const std::string& logScenario) {
        EXPECT_TRUE(outcome.dialogOpened);
        EXPECT_TRUE(outcome.crawl.crawlConfirmed);
        EXPECT_TRUE(outcome.crawl.mapRequested);
        ExpectFile("ftp_basic", "tree.txt", outcome.crawl.tree);
        ExpectFile("ftp_basic", "sitemap.xml", ReadWholeFile(MapFile()));
        EXPECT_TRUE(test::ValidatesAgainst(MapFile(), "sitemap.xsd"));
        ExpectFile(logScenario, "log_panel.txt", Masked(outcome.crawl.logPanel));
        ExpectFile(logScenario, "LOG.txt", Masked(ReadWholeFile(startFolder.Path() + "/LOG.txt")));

        EXPECT_FALSE(outcome.passwordKept) << "the dialog's copy was not wiped";
        EXPECT_EQ(outcome.crawl.logPanel.find(PASSWORD), std::string::npos);
        EXPECT_EQ(outcome.crawl.tree.find(PASSWORD), std::string::npos);
        EXPECT_TRUE(test::FilesHolding(startFolder.Path(), PASSWORD).empty());
        EXPECT_TRUE(test::FilesHolding(mapFolder.Path(), PASSWORD).empty());
        // The server saw one login, with the password.
        EXPECT_EQ(server.WorkCommands().at(1), "PASS ****");
    }

    std::string MapFile() const { return mapFolder.Path() + "/sitemap.xml"; }
    // The map folder is temporary and the times depend on the machine.
    std::string Masked(const std::string& text) const {
        return test::MaskCrawlTimes(test::MaskFolder(text, mapFolder.Path(), "<map>"));
    }

    test::TempDir site;
    test::ScriptedFtpServer server;
    // The site's own host: the directory probe finds nobody there, without the name service.
    test::RefusingPort webPort;
    ScopedHostOverride webHost{"www.example.test", webPort.Port()};
    test::TempDir startFolder;
    test::TempDir mapFolder;
    Outcome outcome;
};

TEST_F(FtpCrawlEndToEnd, CrawlsTheServersSiteInPassiveModeAndWritesAValidMap) {
    Run(test::FtpScript(), "ftp_crawl_basic");
    ExpectCrawledMappedAndNoPasswordLeft("ftp_basic");
}

TEST_F(FtpCrawlEndToEnd, AServerThatRefusesPassiveModeIsCrawledInActiveMode) {
    Run(test::FtpScript().RefusePassive(), "ftp_crawl_active");
    ExpectCrawledMappedAndNoPasswordLeft("ftp_active");
}

}  // namespace
}  // namespace bw
