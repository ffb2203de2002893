// A local crawl through the desktop program, as a user makes it: LOCAL chosen, the site folder
// picked with "Browse", the domain typed, "Parse Web Site" clicked, the progress dialog
// confirmed, "Generate Site Map" clicked with the folder choice answered; then the tree, the
// log panel, LOG.txt and sitemap.xml are compared with the expected files of
// tests/e2e/expected/<scenario>/ (the site folder shown there as "<site>"): local_basic for a
// site image made here, local_page_rules for tests/fixtures/page_rules (robots.txt, robots
// meta elements, canonical links).
#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "expected_files.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "program_run.h"
#include "scenario_site_images.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "site_image.h"
#include "sitemap/xml_validation.h"
#include "tree_view_dump.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::MatchesExpectedFile;
using test::ReadWholeFile;

constexpr auto CRAWL_TIME_LIMIT = std::chrono::seconds(60);

// Answers the next folder choices with folder.
FolderService AnswerFolderChoice(const std::string& folder, bool& asked) {
    return ReplaceFolderDialog(
        [chosen = Utf8ToWide(folder), &asked](const FolderRequest&, std::u16string& answer) {
            asked = true;
            answer = chosen;
            return true;
        });
}

struct Outcome {
    std::string tree;
    std::string logPanel;
    std::string localPath;
    bool folderAsked = false;
    bool crawlConfirmed = false;
    bool mapAsked = false;
};

void CrawlFolderAndWriteMap(Application& application, const std::string& siteFolder,
                            const std::string& mapFolder, Outcome& outcome) {
    test::Click(application.sourcePanel.localRadio.window);
    FolderService previous = AnswerFolderChoice(siteFolder, outcome.folderAsked);
    test::Click(application.sourcePanel.browseButton.window);
    (void)ReplaceFolderDialog(previous);
    outcome.localPath =
        WideToUtf8(GetWindowTextString(application.sourcePanel.localPathEdit.window));
    test::TypeText(application.sourcePanel.domainEdit.window, u"www.example.test");
    ASSERT_TRUE(IsWindowEnabled(application.sourcePanel.parseButton.window))
        << "the inputs were refused";
    test::Click(application.sourcePanel.parseButton.window);

    const WindowHandle okButton = application.progressDialog.OkButton();
    ASSERT_TRUE(IsWindow(okButton)) << "the crawl ended early";
    ASSERT_TRUE(test::WaitFor([okButton] { return IsWindowEnabled(okButton); }, CRAWL_TIME_LIMIT));
    test::Click(okButton);
    outcome.crawlConfirmed = true;
    ASSERT_TRUE(test::WaitFor([&application] {
        return IsWindowEnabled(application.sourcePanel.generateButton.window);
    })) << "the crawl found nothing";
    test::ProcessEvents();
    (void)test::SaveScreenshot(application.mainWindow.frame.window, "local_crawl_basic");
    outcome.tree =
        WideToUtf8(test::DumpTreeView(application.siteMapPanel.control(SiteMapPanel::TREE)));

    previous = AnswerFolderChoice(mapFolder, outcome.mapAsked);
    test::Click(application.sourcePanel.generateButton.window);
    (void)ReplaceFolderDialog(previous);
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
}

// Crawls siteFolder through the program, writes the map, and compares what it shows and
// writes with the scenario's expected files.
void ExpectScenario(const std::string& scenario, const std::string& siteFolder) {
    test::TempDir startFolder;
    test::TempDir mapFolder;
    Outcome outcome;
    int messageBoxes = 0;

    ASSERT_TRUE(test::RunProgram(
        startFolder.Path(),
        [&](Application& application) {
            CrawlFolderAndWriteMap(application, siteFolder, mapFolder.Path(), outcome);
        },
        messageBoxes));

    EXPECT_EQ(messageBoxes, 0);
    EXPECT_TRUE(outcome.folderAsked);
    EXPECT_EQ(outcome.localPath, siteFolder);
    EXPECT_TRUE(outcome.crawlConfirmed);
    EXPECT_TRUE(outcome.mapAsked);
    const auto expect = [&scenario](const std::string& name, const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(scenario, name, actual, why)) << why;
    };
    expect("tree.txt", outcome.tree);
    // The folders are temporary and the times depend on the machine.
    const auto masked = [&](const std::string& text) {
        return test::MaskCrawlTimes(test::MaskFolder(test::MaskFolder(text, siteFolder, "<site>"),
                                                     mapFolder.Path(), "<map>"));
    };
    expect("log_panel.txt", masked(outcome.logPanel));
    expect("LOG.txt", masked(ReadWholeFile(startFolder.Path() + "/LOG.txt")));
    const std::string mapFile = mapFolder.Path() + "/sitemap.xml";
    expect("sitemap.xml", ReadWholeFile(mapFile));
    EXPECT_TRUE(test::ValidatesAgainst(mapFile, "sitemap.xsd"));
}

TEST(LocalCrawlEndToEnd, CrawlsTheChosenFolderAndWritesAValidMap) {
    test::SiteImage site;
    test::BuildBasicSiteImage(site);
    ExpectScenario("local_basic", site.Root());
}

TEST(LocalCrawlEndToEnd, ObeysRobotsRulesDirectivesAndCanonicalPages) {
    test::SiteImage site;
    test::CopyPageRulesSiteImage(site);
    ExpectScenario("local_page_rules", site.Root());
}

}  // namespace
}  // namespace bw
