// The File menu's projects in the desktop program: Save As, New and a recent project give back
// the tree, the source and the settings saved; unsaved changes ask first wherever they would
// be lost; a crawl run from a project keeps the user's choices and lists what went until the
// user removes it, and one that does not run to its end leaves the project's tree; a file that
// is no project is reported and changes nothing shown.

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "application_fixture.h"
#include "platform/files/scratch_folder.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_widgets.h"
#include "project/project_file.h"
#include "scenario_site_images.h"
#include "servers/temp_dir.h"
#include "settings/settings_file.h"
#include "shell/program_resources.h"
#include "shell/program_texts.h"
#include "shell/recent_projects.h"
#include "site_image.h"
#include "tree_records.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::RecordsOf;

constexpr char16_t DOMAIN[] = u"www.example.test";

std::u16string Wide(const std::string& text) { return {text.begin(), text.end()}; }
std::string Narrow(std::u16string_view text) { return {text.begin(), text.end()}; }

class ProjectMenuTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        test::BuildBasicSiteImage(site);
        previousBox = ReplaceMessageBox(
            [this](WindowHandle, std::u16string_view text, std::u16string_view, std::uint32_t) {
                questions.emplace_back(text);
                return answer;
            });
        previousSave =
            ReplaceSaveFileDialog([this](const FileRequest& request, std::u16string& path) {
                saveRequests.push_back(request);
                path = saveAs;
                return !saveAs.empty();
            });
        previousOpen = ReplaceOpenFileDialog([this](const FileRequest&, std::u16string& path) {
            ++openDialogs;
            path = openPath;
            return !openPath.empty();
        });
    }
    void TearDown() override {
        (void)ReplaceMessageBox(previousBox);
        (void)ReplaceSaveFileDialog(previousSave);
        (void)ReplaceOpenFileDialog(previousOpen);
        ApplicationTest::TearDown();
    }

    void Command(std::uint16_t command) {
        SendMessage(application->mainWindow.frame.window, WM_COMMAND, MakeWParam(command, 0), 0);
    }
    // A local crawl of folder, confirmed with OK as the user does.
    void Crawl(const std::string& folder, std::u16string_view domain = DOMAIN) {
        SourcePanelWindow& panel = application->sourcePanel;
        ASSERT_TRUE(
            panel.ShowInputs({SourceKind::LOCAL, {}, std::u16string(domain), Wide(folder)}, false));
        ASSERT_TRUE(IsWindowEnabled(panel.parseButton.window));
        test::Click(panel.parseButton.window);
        test::Click(application->progressDialog.OkButton());
    }
    SiteTree& Tree() { return application->siteMapPanel.tree(); }
    std::uint32_t Page(std::u16string_view folder, std::u16string_view name) {
        std::uint32_t x = Tree().root();
        if (!folder.empty()) x = Tree().ChildNamed(x, ItemKind::BRANCH, folder);
        return Tree().ChildNamed(x, ItemKind::PAGE, name);
    }
    std::u16string Title() const {
        return GetWindowTextString(application->mainWindow.frame.window);
    }
    std::u16string Log() const { return application->processingLog.Text(); }
    std::u16string ProjectPath() const { return Wide(projects.Path() + "/site.bwproj"); }

    test::SiteImage site;
    test::TempDir projects;
    std::vector<std::u16string> questions;
    int answer = IDYES;
    std::u16string saveAs;
    std::vector<FileRequest> saveRequests;
    std::u16string openPath;
    int openDialogs = 0;
    MessageBoxService previousBox;
    FileService previousSave;
    FileService previousOpen;
};

TEST_F(ProjectMenuTest, ASavedProjectComesBackFromTheRecentProjectsAsItWasSaved) {
    Crawl(site.Root());
    ASSERT_TRUE(Tree().ApplyToBranch(Page({}, u"about.html"), EditKind::CHECK, 2));
    ASSERT_TRUE(Tree().ApplyToBranch(Page(u"docs", u"guide.html"), EditKind::PRIORITY, 80));
    application->siteMapPanel.SetAddLastModification(true);
    const test::TreeRecords saved = RecordsOf(Tree());

    saveAs = Wide(projects.Path() + "/site");  // the extension is added
    Command(COMMAND_SAVE_PROJECT_AS);
    ASSERT_EQ(saveRequests.size(), 1u);
    EXPECT_EQ(saveRequests[0].fileName, u"www.example.test.bwproj");
    ASSERT_TRUE(std::filesystem::exists(projects.Path() + "/site.bwproj"));
    EXPECT_EQ(Title(), u"site.bwproj - " + std::u16string(ProgramTexts().title.data()));
    EXPECT_NE(Log().find(u"Project saved: " + ProjectPath()), std::u16string::npos);
    EXPECT_FALSE(application->projects.HasUnsavedChanges());

    // The recent projects: in the File menu and kept for the next run.
    RecentProjects kept;
    kept.Load();
    ASSERT_FALSE(kept.entries().empty());
    EXPECT_EQ(kept.entries().front(), ProjectPath());

    Command(COMMAND_NEW_PROJECT);
    EXPECT_TRUE(questions.empty()) << "nothing was unsaved";
    EXPECT_EQ(Tree().count(), 0u);
    EXPECT_EQ(Title(), std::u16string(ProgramTexts().title.data()));
    ASSERT_TRUE(application->sourcePanel.SwitchSource(SourceKind::HTTP));

    Command(COMMAND_RECENT_PROJECT);
    EXPECT_EQ(RecordsOf(Tree()), saved);
    EXPECT_EQ(application->siteMapPanel.addLastModification(), 1);
    const SourceInputs inputs = application->sourcePanel.Inputs();
    EXPECT_EQ(inputs.kind, SourceKind::LOCAL);
    EXPECT_EQ(inputs.localPath, Wide(site.Root()));
    EXPECT_EQ(inputs.domain, DOMAIN);
    EXPECT_TRUE(IsWindowEnabled(application->sourcePanel.generateButton.window));
    EXPECT_TRUE(IsWindowEnabled(application->sourcePanel.parseButton.window));
    EXPECT_EQ(application->projects.path(), ProjectPath());
    EXPECT_FALSE(application->projects.HasUnsavedChanges());
    EXPECT_TRUE(questions.empty());
}

TEST_F(ProjectMenuTest, UnsavedChangesAskFirstWhereverTheyWouldBeLost) {
    Crawl(site.Root());
    EXPECT_FALSE(application->projects.HasUnsavedChanges()) << "no project yet";
    saveAs = ProjectPath();
    Command(COMMAND_SAVE_PROJECT_AS);
    Crawl(site.Root());
    ASSERT_TRUE(application->projects.HasUnsavedChanges());
    answer = IDNO;
    openPath = ProjectPath();
    Command(COMMAND_NEW_PROJECT);
    Command(COMMAND_OPEN_PROJECT);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_EQ(openDialogs, 0) << "No keeps the project and opens nothing";
    EXPECT_NE(Tree().count(), 0u);

    // Closing asks too; No keeps the window.
    questions.clear();
    SendMessage(application->mainWindow.frame.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_TRUE(IsWindow(application->mainWindow.frame.window));

    // Saved, nothing is asked, and the loop ends.
    Command(COMMAND_SAVE_PROJECT);
    questions.clear();
    EXPECT_EQ(RunLoop([&] { WidgetOf(application->mainWindow.frame.window)->close(); }), 0);
    EXPECT_TRUE(questions.empty());
}

TEST_F(ProjectMenuTest, ACrawlFromTheProjectKeepsTheChoicesAndListsWhatWent) {
    Crawl(site.Root());
    ASSERT_TRUE(Tree().ApplyToBranch(Page({}, u"about.html"), EditKind::CHECK, 2));
    saveAs = ProjectPath();
    Command(COMMAND_SAVE_PROJECT_AS);
    const test::TreeRecords saved = RecordsOf(Tree());

    // A crawl that ends early (a host too short to name a site), or one that finds no page
    // (the folder was emptied), leaves the project's tree.
    Crawl(site.Root(), u"a.io/x");
    EXPECT_EQ(RecordsOf(Tree()), saved);
    EXPECT_TRUE(IsWindowEnabled(application->sourcePanel.generateButton.window));
    const test::TempDir emptied;
    Crawl(emptied.Path());
    EXPECT_EQ(RecordsOf(Tree()), saved);
    EXPECT_NE(
        Log().find(
            u"The crawl did not run to its end or found no page: the project's pages are kept"),
        std::u16string::npos);

    site.Write("news.html", "<p>news</p>");
    std::filesystem::remove(site.PathOf("docs/empty.html"));
    Crawl(site.Root());
    EXPECT_NE(Log().find(u"Pages against the project: 1 new, "), std::u16string::npos);
    EXPECT_NE(Log().find(u" kept, 1 gone"), std::u16string::npos);
    EXPECT_EQ(Tree().item(Page({}, u"about.html")).inMap, 0);
    EXPECT_EQ(Tree().page(Page({}, u"news.html")).isNew, 1);
    const std::uint32_t gone = Page(u"docs", u"empty.html");
    ASSERT_NE(gone, 0u);
    EXPECT_EQ(Tree().page(gone).state(), PageState::GONE);
    EXPECT_NE(Tree().item(gone).node, 0u) << "the view shows it";
    EXPECT_TRUE(application->projects.HasUnsavedChanges());

    // Until the user removes it; its folder holds more and stays.
    Command(COMMAND_REMOVE_GONE_PAGES);
    EXPECT_EQ(Page(u"docs", u"empty.html"), 0u);
    EXPECT_NE(Page(u"docs", u"guide.html"), 0u);
    EXPECT_NE(Log().find(u"Gone pages removed: 1"), std::u16string::npos);
}

TEST_F(ProjectMenuTest, AProjectsCrawlSettingsGoIntoTheCrawlsUntilANewProject) {
    // A site whose robots.txt keeps crawlers from a page, first crawled obeying it.
    site.Write("robots.txt", "User-agent: *\nDisallow: /about.html\n");
    Crawl(site.Root());
    ASSERT_EQ(Tree().page(Page({}, u"about.html")).state(), PageState::BLOCKED);
    // Kept as a project that reads what robots.txt disallows and leaves the docs unread, with
    // a staging site's options.
    const ProjectSettings kept{
        .source = {.kind = SourceKind::LOCAL, .folder = Wide(site.Root()), .domain = DOMAIN},
        .http = {.connections = 2, .pauseMs = 500, .verifyCertificates = false},
        .pageRules = {.obeyRobotsTxt = false,
                      .indexFileAsDirectory = false,
                      .exclusionRules = {{u"/docs/**"}}}};
    std::u16string problem;
    ASSERT_TRUE(SaveProject(ProjectPath(), kept, Tree(), problem));

    // The project's rules, not the user's, go with its crawls.
    application->crawls.options.pageRules.exclusionRules = {{u"/tmp/*"}};
    openPath = ProjectPath();
    Command(COMMAND_OPEN_PROJECT);
    EXPECT_EQ(application->crawls.options.http, kept.http);
    EXPECT_EQ(application->crawls.options.pageRules, kept.pageRules);
    EXPECT_FALSE(application->projects.HasUnsavedChanges());
    Crawl(site.Root());
    EXPECT_EQ(Tree().page(Page({}, u"about.html")).state(), PageState::REACHED);
    EXPECT_EQ(Tree().page(Page(u"docs", u"guide.html")).state(), PageState::BLOCKED);

    // An option changed is a change to the project, saved with it and never in the user's
    // settings file, which keeps the options of every other crawl.
    application->settingsFile = projects.Path() + "/settings.conf";
    CrawlOptionsDialog& options = application->optionsDialog;
    application->mainWindow.openOptions(application->mainWindow.frame.window);
    ASSERT_TRUE(SetWindowText(options.pauseEdit.window, u"0"));
    test::Click(options.okButton.window);
    EXPECT_EQ(application->crawls.options.http,
              (HttpCrawlSettings{.connections = 2, .pauseMs = 0, .verifyCertificates = false}));
    EXPECT_FALSE(application->crawls.options.pageRules.obeyRobotsTxt);
    EXPECT_FALSE(std::filesystem::exists(application->settingsFile));
    EXPECT_TRUE(application->projects.HasUnsavedChanges());
    Command(COMMAND_SAVE_PROJECT);
    SiteTree saved;
    ProjectSettings savedSettings;
    ASSERT_TRUE(OpenProject(ProjectPath(), savedSettings, saved, problem));
    EXPECT_EQ(savedSettings.http.pauseMs, 0u);
    EXPECT_FALSE(savedSettings.pageRules.obeyRobotsTxt);

    // A new project crawls with the user's own settings again, which the dialog keeps.
    Command(COMMAND_NEW_PROJECT);
    EXPECT_EQ(application->crawls.options, CrawlOptions{});
    application->mainWindow.openOptions(application->mainWindow.frame.window);
    test::Click(options.okButton.window);
    EXPECT_EQ(LoadSettings(application->settingsFile), CrawlOptions{});
    EXPECT_TRUE(std::filesystem::exists(application->settingsFile));
}

TEST_F(ProjectMenuTest, AnHttpsProjectComesBackWithItsSchemeAndRedirects) {
    std::mt19937 rng(5);
    SiteTree tree;
    test::FillVariedTree(rng, tree, 300);
    tree.SetSiteScheme(SiteScheme::HTTPS);
    const test::TreeRecords saved = RecordsOf(tree);
    std::u16string problem;
    ASSERT_TRUE(SaveProject(ProjectPath(), {.source = {.address = u"https://www.example.test/"}},
                            tree, problem));

    openPath = ProjectPath();
    Command(COMMAND_OPEN_PROJECT);
    EXPECT_EQ(RecordsOf(Tree()), saved);
    std::uint32_t page = Tree().root();
    while (Tree().page(page).kind() != ItemKind::PAGE) ++page;
    std::u16string address;
    ASSERT_TRUE(Tree().BuildUrl(page, address));
    EXPECT_TRUE(address.starts_with(u"https://")) << Narrow(address);
}

TEST_F(ProjectMenuTest, AnFtpProjectAsksForThePasswordWithItsUserNameFilledIn) {
    Crawl(site.Root());
    const ProjectSettings kept{.source = {.kind = SourceKind::FTP,
                                          .domain = DOMAIN,
                                          .server = u"ftp.example.test",
                                          .userName = u"webmaster"}};
    std::u16string problem;
    ASSERT_TRUE(SaveProject(ProjectPath(), kept, Tree(), problem));
    openPath = ProjectPath();
    Command(COMMAND_OPEN_PROJECT);
    ASSERT_EQ(application->sourcePanel.Inputs().kind, SourceKind::FTP);

    test::Click(application->sourcePanel.parseButton.window);
    FtpCredentialsDialog& login = application->ftpDialog;
    ASSERT_TRUE(IsWindow(login.userEdit.window));
    EXPECT_EQ(GetWindowTextString(login.userEdit.window), u"webmaster");
    EXPECT_TRUE(GetWindowTextString(login.passwordEdit.window).empty());
    EXPECT_FALSE(IsWindowEnabled(login.okButton.window)) << "the password is asked for";
    test::TypeText(login.passwordEdit.window, u"s3cret");
    EXPECT_TRUE(IsWindowEnabled(login.okButton.window));
    // Saved while the password is held: the file keeps the user name and never the password.
    Command(COMMAND_SAVE_PROJECT);
    const std::string file = test::ReadFileBytes(projects.Path() + "/site.bwproj");
    EXPECT_NE(file.find("webmaster"), std::string::npos);
    EXPECT_EQ(file.find("s3cret"), std::string::npos);
    test::Click(login.cancelButton.window);
    EXPECT_FALSE(IsWindow(login.userEdit.window));
}

TEST_F(ProjectMenuTest, TheFileMenuListsTheRecentProjectsUnderItsCommands) {
    Crawl(site.Root());
    for (const char* name : {"/first.bwproj", "/second.bwproj"}) {
        saveAs = Wide(projects.Path() + name);
        Command(COMMAND_SAVE_PROJECT_AS);
    }
    auto* bar = WidgetOf(application->mainWindow.frame.window)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* file = bar->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    std::vector<std::u16string> texts;
    for (const QAction* action : file->actions()) texts.push_back(action->text().toStdU16String());
    const std::u16string folder = Wide(projects.Path());
    EXPECT_EQ(texts,
              (std::vector<std::u16string>{u"&New Project", u"&Open Project ...", u"&Save Project",
                                           u"Save Project &As ...", u"Remove &Gone Pages", u"",
                                           u"&1 " + folder + u"/second.bwproj",
                                           u"&2 " + folder + u"/first.bwproj", u"", u"E&xit"}));
    file->popup(bar->mapToGlobal(QPoint(0, bar->height())));
    ASSERT_TRUE(test::WaitFor([file] { return file->isVisible(); }));
    test::SavePopupScreenshot(file, "file_menu");
    file->hide();
}

TEST_F(ProjectMenuTest, AFileThatIsNoProjectIsReportedAndChangesNothing) {
    Crawl(site.Root());
    saveAs = ProjectPath();
    Command(COMMAND_SAVE_PROJECT_AS);
    const test::TreeRecords shown = RecordsOf(Tree());
    const std::u16string title = Title();
    ASSERT_TRUE(projects.WriteFile("notes.bwproj", "not a project"));

    openPath = Wide(projects.Path() + "/notes.bwproj");
    Command(COMMAND_OPEN_PROJECT);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], u"Cannot open the project " + openPath +
                                u": it is not a Brindlewick project (file is not a database).");
    EXPECT_EQ(RecordsOf(Tree()), shown);
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(application->projects.path(), ProjectPath());
}

}  // namespace
}  // namespace bw
