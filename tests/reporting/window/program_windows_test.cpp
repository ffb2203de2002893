// The log panel and the progress dialog inside the program's own windows: where they sit,
// what the user sees of a crawl in them, and how the dialog's OK ends the crawl.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "platform/window/window_api.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "shell/brindlewick_main.h"
#include "shell/program_texts.h"
#include "sitetree/site_tree.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

class ProgramWindowsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        LoadProgramTexts(0);
        (void)RegisterApplicationClasses(0);  // a second suite finds them registered
    }
    void SetUp() override {
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(startFolder.Path());
        application = std::make_unique<Application>(0);
        std::filesystem::current_path(previous);
        ASSERT_TRUE(application->initialised);
        ASSERT_TRUE(application->CreateWindows());
    }
    void TearDown() override {
        application.reset();
        test::ProcessEvents();
    }

    std::u16string LogPanelText() const {
        return GetWindowTextString(application->logPanel.ViewWindow());
    }

    test::TempDir startFolder;
    std::unique_ptr<Application> application;
};

TEST_F(ProgramWindowsTest, TheLogShowsInItsPanelBelowTheTreeAndInLogTxt) {
    EXPECT_EQ(GetParent(application->logPanel.PanelWindow()),
              application->sourcePanel.frame.window);
    EXPECT_TRUE(IsWindowVisible(application->logPanel.ViewWindow()));

    ProcessingLog& log = application->processingLog;
    log.ClearLog();
    log.SelectStage(STAGE_HTTP_SESSION);
    log.LogStage(LOG_OK);
    log.SelectStage(STAGE_HTTP_CONNECT);
    log.LogStage(LOG_OK, u"www.example.test");
    log.SelectStage(STAGE_HTTP_GET);
    for (const char16_t* page :
         {u"index.html", u"about.html", u"docs/guide.html", u"docs/faq.html", u"contact.html"}) {
        log.LogStage(LOG_OK, u"www.example.test/" + std::u16string(page));
    }
    log.LogStage(LOG_FAILED, u"www.example.test/gone.html", u"HTTP/1.1 404 Not Found");
    log.AppendLine(u"Starting of Site Map Generating...");
    log.AppendLine(u"The Site Map was Generated Succesfully");
    (void)test::SaveScreenshot(application->mainWindow.frame.window, "main_window_with_log");

    const std::u16string shown = LogPanelText();
    EXPECT_TRUE(
        shown.starts_with(u"OK Initializating Internet HTTP Session\r\n"
                          u"OK Connecting to Internet HTTP URL www.example.test\r\n"));
    EXPECT_TRUE(shown.ends_with(
        u"Failed Getting HTTP Page www.example.test/gone.html HTTP/1.1 404 Not Found\r\n"
        u"Starting of Site Map Generating...\r\nThe Site Map was Generated Succesfully"));
    std::ifstream file(startFolder.Path() + "/LOG.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_TRUE(bytes.ends_with("The Site Map was Generated Succesfully\r\n\r\n"));
}

TEST_F(ProgramWindowsTest, OkInTheProgressDialogEndsTheCrawlInTheSourcePanel) {
    CrawlProgress& progress = application->Environment().progress;
    ASSERT_TRUE(progress.Show());
    const WindowHandle dialog = application->progressDialog.DialogWindow();
    EXPECT_EQ(GetParent(dialog), application->mainWindow.frame.window);
    EXPECT_TRUE(IsWindowEnabled(application->mainWindow.frame.window))
        << "the main window stays usable";
    EXPECT_FALSE(IsWindowEnabled(application->sourcePanel.generateButton.window));

    // The crawl found a page, so its end offers the map.
    SiteTree& tree = application->siteMapPanel.tree();
    ASSERT_TRUE(tree.CreateSite(u"www.example.test", true));
    ASSERT_TRUE(tree.AddAddress(u"www.example.test/a.html", AddressOrigin::FROM_SERVER).filed());
    progress.SetSiteTotal(1);
    progress.SetSitePosition(1);
    progress.EnableOk();
    test::Click(application->progressDialog.OkButton());
    test::ProcessEvents();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(application->sourcePanel.generateButton.window));
}

}  // namespace
}  // namespace bw
