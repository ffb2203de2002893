// A local crawl through the desktop program, as a user makes it: LOCAL chosen, the site folder
// picked with "Browse", the domain typed, "Parse Web Site" clicked, the progress dialog
// confirmed, "Generate Site Map" clicked with the folder choice answered; then the tree, the
// log panel, LOG.txt and sitemap.xml are compared with the expected files of
// tests/e2e/expected/local_basic/ (the temporary site folder shown there as "<site>").
#include <string>

#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "crawl_and_map.h"
#include "expected_files.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "program_run.h"
#include "served_fixture.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "site_image.h"
#include "sitemap/xml_validation.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::MatchesExpectedFile;
using test::ReadWholeFile;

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

// Every occurrence of the site folder replaced by "<site>".
std::string MaskSiteFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at)) {
        text.replace(at, folder.size(), "<site>");
    }
    return text;
}

struct Outcome {
    std::string localPath;
    bool folderAsked = false;
    test::CrawlOutcome crawl;
};

void CrawlFolderAndWriteMap(Application& application, const std::string& siteFolder,
                            const std::string& mapFolder, Outcome& outcome) {
    test::Click(application.sourcePanel.localRadio.window);
    const SaveFileService previous = AnswerFolderChoice(siteFolder, outcome.folderAsked);
    test::Click(application.sourcePanel.browseButton.window);
    (void)ReplaceSaveFileDialog(previous);
    outcome.localPath =
        WideToUtf8(GetWindowTextString(application.sourcePanel.localPathEdit.window));
    test::TypeText(application.sourcePanel.domainEdit.window, u"www.example.test");
    ASSERT_TRUE(IsWindowEnabled(application.sourcePanel.parseButton.window))
        << "the inputs were refused";
    test::Click(application.sourcePanel.parseButton.window);
    test::ConfirmCrawlAndWriteMap(application, mapFolder, "local_crawl_basic", outcome.crawl);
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
    EXPECT_TRUE(outcome.crawl.crawlConfirmed);
    EXPECT_TRUE(outcome.crawl.mapRequested);
    const auto expect = [](const std::string& name, const std::string& actual) {
        std::string why;
        EXPECT_TRUE(MatchesExpectedFile(SCENARIO, name, actual, why)) << why;
    };
    expect("tree.txt", outcome.crawl.tree);
    expect("log_panel.txt", MaskSiteFolder(outcome.crawl.logPanel, site.Root()));
    expect("LOG.txt", MaskSiteFolder(ReadWholeFile(startFolder.Path() + "/LOG.txt"), site.Root()));
    const std::string mapFile = mapFolder.Path() + "/sitemap.xml";
    expect("sitemap.xml", ReadWholeFile(mapFile));
    EXPECT_TRUE(test::ValidatesAgainst(mapFile, "sitemap.xsd"));
}

}  // namespace
}  // namespace bw
