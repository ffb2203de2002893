// A local crawl through the desktop program, as a user makes it: LOCAL chosen, the site folder
// picked with "Browse", the domain typed, "Parse Web Site" clicked, the progress dialog
// confirmed, "Generate Site Map" clicked with the folder choice answered; then the tree, the
// log panel, LOG.txt and sitemap.xml are compared with the expected files of
// tests/e2e/expected/local_basic/ (the temporary site folder shown there as "<site>").
#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "expected_files.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "program_run.h"
#include "served_fixture.h"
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
constexpr char SCENARIO[] = "local_basic";

// The site image of the scenario: pages in folders, a page without a character-set
// declaration, an empty page, files that are not pages, and a link to a page that is missing.
void BuildSite(const test::SiteImage& site) {
    site.Write("index.html",
               "<html><head><meta charset=\"utf-8\"><title>Home</title></head><body>"
               "<a href=\"docs/guide.html\">Guide</a> <a href=\"about.html\">About</a> "
               "<a href=\"http://elsewhere.example.org/\">Elsewhere</a> "
               "<a href=\"docs/missing.html\">Missing</a></body></html>");
    site.Write("about.html", "<p>No declaration here. <a href=\"/index.html\">Home</a></p>");
    site.Write("docs/guide.html",
               "<meta charset=\"windows-1252\"><a href=\"../index.html\">Home</a> "
               "<a href=\"ref/API.HTM\" rel=\"nofollow\">API</a>");
    site.Write("docs/ref/API.HTM", "<meta charset=\"utf-8\"><p>Reference</p>");
    site.Write("docs/empty.html", "");
    site.Write("style.css", "body { margin: 0 }");
    site.Write("img/logo.png", "\x89PNG");
    const char* pages[] = {"index.html", "about.html", "docs/guide.html", "docs/ref/API.HTM"};
    std::time_t time = test::UtcTime(2024, 3, 15, 10, 0, 0);
    for (const char* page : pages) {
        site.SetWriteTime(page, time);
        time -= 86'400 * 40;
    }
}

// Answers the next folder choice with folder, as if the user picked a file in it.
SaveFileService AnswerFolderChoice(const std::string& folder, bool& asked) {
    const std::u16string path = Utf8ToWide(folder + "/sitemap.xml");
    return ReplaceSaveFileDialog([path, &asked](const SaveFileRequest&, SaveFileAnswer& answer) {
        asked = true;
        answer.path = path;
        answer.fileOffset = path.size() - std::u16string_view(u"sitemap.xml").size();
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
    SaveFileService previous = AnswerFolderChoice(siteFolder, outcome.folderAsked);
    test::Click(application.sourcePanel.browseButton.window);
    (void)ReplaceSaveFileDialog(previous);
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

    test::Click(application.siteMapPanel.control(SiteMapPanel::ADD_TO_MAP_BOX));
    previous = AnswerFolderChoice(mapFolder, outcome.mapAsked);
    test::Click(application.sourcePanel.generateButton.window);
    (void)ReplaceSaveFileDialog(previous);
    outcome.logPanel = WideToUtf8(GetWindowTextString(application.logPanel.ViewWindow()));
}

TEST(LocalCrawlEndToEnd, CrawlsTheChosenFolderAndWritesAValidMap) {
    test::SiteImage site;
    BuildSite(site);
    test::TempDir startFolder;
    test::TempDir mapFolder;
    Outcome outcome;
    int messageBoxes = 0;

    ASSERT_TRUE(test::RunProgram(
        startFolder.Path(),
        [&](Application& application) {
            CrawlFolderAndWriteMap(application, site.Root(), mapFolder.Path(), outcome);
        },
        messageBoxes));

    EXPECT_EQ(messageBoxes, 0);
    EXPECT_TRUE(outcome.folderAsked);
    EXPECT_EQ(outcome.localPath, site.Root());
    EXPECT_TRUE(outcome.crawlConfirmed);
    EXPECT_TRUE(outcome.mapAsked);
    const auto expect = [](const std::string& name, const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(SCENARIO, name, actual, why)) << why;
    };
    expect("tree.txt", outcome.tree);
    // The folders are temporary and the times depend on the machine.
    const auto masked = [&](const std::string& text) {
        return test::MaskCrawlTimes(test::MaskFolder(test::MaskFolder(text, site.Root(), "<site>"),
                                                     mapFolder.Path(), "<map>"));
    };
    expect("log_panel.txt", masked(outcome.logPanel));
    expect("LOG.txt", masked(ReadWholeFile(startFolder.Path() + "/LOG.txt")));
    const std::string mapFile = mapFolder.Path() + "/sitemap.xml";
    expect("sitemap.xml", ReadWholeFile(mapFile));
    EXPECT_TRUE(test::ValidatesAgainst(mapFile, "sitemap.xsd"));
}

}  // namespace
}  // namespace bw
