// "Generate Site Map" in the program: the folder dialog opens where the last map went, and a
// folder that holds a sitemap.xml already is written into only when the user agrees.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application_fixture.h"
#include "content/utf8_text.h"
#include "platform/window/window_services.h"
#include "servers/temp_dir.h"
#include "shell/choose_folder.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

std::string ReadFile(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
            bytes.append(buffer, read);
        }
        std::fclose(file);
    }
    return bytes;
}

class MapGenerationTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        SiteTree& tree = application->siteMapPanel.tree();
        ASSERT_TRUE(tree.CreateSite(u"www.example.test", true));
        ASSERT_TRUE(
            tree.AddAddress(u"www.example.test/a.html", AddressOrigin::FROM_SERVER).filed());
        ASSERT_TRUE(used.WriteFile("sitemap.xml", "the map of before"));
        previousBox = ReplaceMessageBox(
            [this](WindowHandle, std::u16string_view text, std::u16string_view, std::uint32_t) {
                questions.emplace_back(text);
                return answer;
            });
        previousDialog =
            ReplaceFolderDialog([this](const FolderRequest& request, std::u16string& folder) {
                initialFolders.push_back(request.initialFolder);
                if (choices.empty()) return false;
                folder = Utf8ToWide(choices.front());
                choices.erase(choices.begin());
                return true;
            });
    }
    void TearDown() override {
        (void)ReplaceMessageBox(previousBox);
        (void)ReplaceFolderDialog(previousDialog);
        ApplicationTest::TearDown();
    }

    test::TempDir used;  // holds a sitemap.xml
    test::TempDir fresh;
    std::vector<std::string> choices;
    std::vector<std::u16string> initialFolders;
    std::vector<std::u16string> questions;
    int answer = IDNO;
    MessageBoxService previousBox;
    FolderService previousDialog;
};

TEST_F(MapGenerationTest, AFolderWithAMapIsUsedOnlyWhenTheUserAgreesToReplaceIt) {
    // No: the dialog comes again, and the map goes into the next folder chosen.
    choices = {used.Path(), fresh.Path()};
    application->generateSiteMap();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(Utf8ToWide(used.Path())), std::u16string::npos);
    EXPECT_EQ(ReadFile(used.Path() + "/sitemap.xml"), "the map of before");
    EXPECT_NE(ReadFile(fresh.Path() + "/sitemap.xml").find("/a.html"), std::string::npos);
    EXPECT_EQ(initialFolders.size(), 2u);

    // Yes: replaced.
    answer = IDYES;
    choices = {used.Path()};
    application->generateSiteMap();
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_NE(ReadFile(used.Path() + "/sitemap.xml").find("/a.html"), std::string::npos);

    // No, then cancel: nothing written, nothing logged beyond the earlier maps.
    ASSERT_TRUE(used.WriteFile("sitemap.xml", "the map of before"));
    const std::u16string logBefore = application->processingLog.Text();
    answer = IDNO;
    choices = {used.Path()};
    application->generateSiteMap();
    EXPECT_EQ(ReadFile(used.Path() + "/sitemap.xml"), "the map of before");
    EXPECT_EQ(application->processingLog.Text(), logBefore);
}

// The map's folder choice opens in the start directory, then where the last map went; the
// site image's choice keeps its own.
TEST_F(MapGenerationTest, TheFolderChoiceOpensWhereTheLastMapWent) {
    choices = {fresh.Path(), fresh.Path()};
    answer = IDYES;  // to replace the first map with the second
    application->generateSiteMap();
    application->generateSiteMap();
    EXPECT_EQ(initialFolders,
              (std::vector<std::u16string>{application->startDirectory, Utf8ToWide(fresh.Path())}));
    EXPECT_EQ(ReadSetting(SITE_IMAGE_FOLDER_SETTING), u"");
}

}  // namespace
}  // namespace bw
