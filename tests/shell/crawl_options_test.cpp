// The crawl options: the dialog the menu opens, what its fields give, that OK keeps them in
// the user's settings file and hands them to every crawl (the HTTP settings to the HTTP crawl,
// the page rules and the exclusion rules edited in the dialog to all), and that Cancel and a
// file that cannot be written behave.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>

#include "application_fixture.h"
#include "platform/files/scratch_folder.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_widgets.h"
#include "settings/settings_file.h"
#include "shell/program_resources.h"
#include "ui_support/ui_actions.h"

namespace bw {

void PrintTo(const PageRuleSettings& rules, std::ostream* out) {
    *out << "robots " << rules.obeyRobotsTxt << ", index " << rules.indexFileAsDirectory;
    for (const ExclusionRule& rule : rules.exclusionRules) {
        *out << ", " << static_cast<int>(rule.action) << static_cast<int>(rule.syntax) << " "
             << QString::fromStdU16String(rule.pattern).toStdString();
    }
}

namespace {

TEST(SettingsOfFieldsTest, WholeNumbersInTheirRangesAndTheShownValueOtherwise) {
    const HttpCrawlSettings shown{6, 300, true};
    struct Case {
        std::u16string connections;
        std::u16string pause;
        bool verify;
        HttpCrawlSettings settings;
    };
    const Case cases[] = {
        {u"8", u"0", true, {8, 0, true}},
        {u"1", u"60000", false, {1, 60'000, false}},
        {u"40", u"999999", true, {16, 60'000, true}},
        {u"0", u"12", true, {1, 12, true}},
        {u"", u"", true, {6, 300, true}},
        {u"-3", u"1.5", true, {6, 300, true}},
        {u"4 ", u"9999999999", true, {6, 300, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsOfFields(shown, c.connections, c.pause, c.verify), c.settings)
            << std::string(c.connections.begin(), c.connections.end());
    }
}

class CrawlOptionsTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        application->settingsFile = scratch.Path() + "/brindlewick/settings.conf";
    }

    void OpenFromTheMenu() {
        auto* bar = WidgetOf(application->mainWindow.frame.window)->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        const QList<QAction*> menus = bar->actions();
        ASSERT_EQ(menus.size(), 3);
        EXPECT_EQ(menus[1]->text(), QStringLiteral("&Options"));
        menus[1]->menu()->actions().front()->trigger();
        ASSERT_TRUE(IsWindow(Dialog().dialogId));
    }

    CrawlOptionsDialog& Dialog() { return application->optionsDialog; }

    void Fill(std::u16string_view connections, std::u16string_view pause, bool verify) {
        ASSERT_TRUE(SetWindowText(Dialog().connectionsEdit.window, connections));
        ASSERT_TRUE(SetWindowText(Dialog().pauseEdit.window, pause));
        const bool checked =
            SendMessage(Dialog().verifyBox.window, BM_GETCHECK, 0, 0) == BST_CHECKED;
        if (checked != verify) test::Click(Dialog().verifyBox.window);
    }

    // The settings the next HTTP crawl is asked with.
    HttpCrawlSettings NextCrawlSettings() {
        HttpCrawlSettings asked;
        application->crawls.entries.crawlHttp = [&asked](const HttpCrawlRequest& request,
                                                         const CrawlEnvironment&) {
            asked = request.settings;
        };
        application->crawls.Launch({SourceKind::HTTP, u"www.example.test", {}, {}},
                                   application->Environment());
        return asked;
    }

    // The page rules the next crawl of each source is asked with; all three must agree.
    PageRuleSettings NextPageRules() {
        std::vector<PageRuleSettings> asked;
        CrawlEntryPoints& entries = application->crawls.entries;
        entries.crawlHttp = [&asked](const HttpCrawlRequest& request, const CrawlEnvironment&) {
            asked.push_back(request.pageRules);
        };
        entries.crawlLocal = [&asked](const LocalCrawlRequest& request, const CrawlEnvironment&) {
            asked.push_back(request.pageRules);
        };
        entries.crawlFtp = [&asked](const FtpCrawlRequest& request, const CrawlEnvironment&) {
            asked.push_back(request.pageRules);
        };
        const CrawlEnvironment environment = application->Environment();
        application->crawls.Launch({SourceKind::HTTP, u"www.example.test", {}, {}}, environment);
        application->crawls.Launch({SourceKind::LOCAL, {}, u"www.example.test", u"/srv"},
                                   environment);
        application->crawls.LaunchFtp(
            {SourceKind::FTP, u"ftp.example.test", u"www.example.test", {}}, u"user", u"secret",
            environment);
        EXPECT_EQ(asked.size(), 3u);
        for (const PageRuleSettings& each : asked) EXPECT_EQ(each, asked.front());
        return asked.empty() ? PageRuleSettings{} : asked.front();
    }

    ExclusionRuleEditor& Rules() { return Dialog().rules; }

    // Types a rule into the fields, its syntax and action chosen as a user does, and clicks
    // Add.
    void AddRule(std::u16string_view pattern, int syntax, int action) {
        ASSERT_TRUE(SetWindowText(Rules().patternEdit.window, pattern));
        for (const auto& [box, choice] :
             {std::pair{Rules().syntaxBox.window, syntax}, {Rules().actionBox.window, action}}) {
            auto* combo = qobject_cast<QComboBox*>(WidgetOf(box));
            ASSERT_NE(combo, nullptr);
            combo->setCurrentIndex(choice);
        }
        test::Click(Rules().addButton.window);
    }

    QStringList ListedRules() {
        auto* list = qobject_cast<QListWidget*>(WidgetOf(Rules().list.window));
        QStringList lines;
        if (list == nullptr) return lines;
        for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
        return lines;
    }

    std::u16string Problem() { return GetWindowTextString(Rules().problemText.window); }

    test::ScratchFolder scratch;
};

TEST_F(CrawlOptionsTest, OkKeepsTheOptionsForEveryCrawlAndInTheSettingsFile) {
    const WindowHandle main = application->mainWindow.frame.window;
    OpenFromTheMenu();
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_EQ(GetWindowTextString(Dialog().dialogId), u"Crawl Options");
    EXPECT_EQ(GetWindowTextString(Dialog().connectionsEdit.window), u"4");
    EXPECT_EQ(GetWindowTextString(Dialog().pauseEdit.window), u"0");
    EXPECT_EQ(SendMessage(Dialog().verifyBox.window, BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_CHECKED));

    Fill(u"8", u"250", false);
    test::Click(Dialog().okButton.window);

    EXPECT_FALSE(IsWindow(Dialog().dialogId));
    EXPECT_TRUE(IsWindowEnabled(main));
    const HttpCrawlSettings chosen{8, 250, false};
    EXPECT_EQ(application->crawls.options.http, chosen);
    EXPECT_EQ(NextCrawlSettings(), chosen);
    EXPECT_EQ(LoadSettings(application->settingsFile).http, chosen);

    // The next opening shows them.
    OpenFromTheMenu();
    EXPECT_EQ(GetWindowTextString(Dialog().connectionsEdit.window), u"8");
    EXPECT_EQ(GetWindowTextString(Dialog().pauseEdit.window), u"250");
    EXPECT_EQ(SendMessage(Dialog().verifyBox.window, BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_UNCHECKED));
    test::Click(Dialog().cancelButton.window);
}

TEST_F(CrawlOptionsTest, PageRulesAreEditedInTheDialogAndGoToEveryCrawl) {
    using Action = ExclusionRule::Action;
    using Syntax = ExclusionRule::Syntax;
    constexpr int PATH = 0;
    constexpr int REGEX = 1;
    constexpr int NOT_CRAWLED = 0;
    constexpr int NOT_MAPPED = 1;
    OpenFromTheMenu();
    EXPECT_TRUE(SendMessage(Dialog().robotsBox.window, BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_TRUE(SendMessage(Dialog().indexBox.window, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    EXPECT_TRUE(ListedRules().isEmpty());

    AddRule(u" /private/** ", PATH, NOT_CRAWLED);
    EXPECT_EQ(Problem(), u"");
    EXPECT_EQ(GetWindowTextString(Rules().patternEdit.window), u"");
    // A pattern that cannot be used is refused with the reason, and stays to be mended.
    AddRule(u"^/drafts/(", REGEX, NOT_MAPPED);
    EXPECT_EQ(Problem(), u"Not added: not a regular expression: missing ): ^/drafts/(.");
    EXPECT_EQ(GetWindowTextString(Rules().patternEdit.window), u"^/drafts/(");
    AddRule(u"^/drafts/", REGEX, NOT_MAPPED);
    EXPECT_EQ(Problem(), u"");
    AddRule(u"/private/**", PATH, NOT_CRAWLED);
    EXPECT_EQ(Problem(), u"Not added: the list holds that rule already.");
    AddRule(u"/tmp/*", PATH, NOT_MAPPED);
    EXPECT_EQ(ListedRules(), (QStringList{QStringLiteral("Do not crawl: /private/**"),
                                          QStringLiteral("Leave out of the map: re:^/drafts/"),
                                          QStringLiteral("Leave out of the map: /tmp/*")}));

    test::SaveScreenshot(Dialog().dialogId, "crawl_options_dialog");

    // The user selects the last rule and removes it.
    auto* list = qobject_cast<QListWidget*>(WidgetOf(Rules().list.window));
    ASSERT_NE(list, nullptr);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_EQ(list->currentRow(), 2);
    test::Click(Rules().removeButton.window);
    EXPECT_EQ(ListedRules().size(), 2);
    test::Click(Dialog().robotsBox.window);
    test::Click(Dialog().indexBox.window);
    // A pattern typed but not added goes in with OK, with the syntax and action chosen last.
    ASSERT_TRUE(SetWindowText(Rules().patternEdit.window, u"**/print.html"));
    test::Click(Dialog().okButton.window);
    ASSERT_FALSE(IsWindow(Dialog().dialogId));

    const PageRuleSettings chosen{
        .obeyRobotsTxt = false,
        .indexFileAsDirectory = true,
        .exclusionRules = {{u"/private/**", Syntax::PATH_PATTERN, Action::DO_NOT_CRAWL},
                           {u"^/drafts/", Syntax::REGULAR_EXPRESSION, Action::LEAVE_OUT_OF_MAP},
                           {u"**/print.html", Syntax::PATH_PATTERN, Action::LEAVE_OUT_OF_MAP}}};
    EXPECT_EQ(NextPageRules(), chosen);
    EXPECT_EQ(LoadSettings(application->settingsFile).pageRules, chosen);

    // The next opening shows them.
    OpenFromTheMenu();
    EXPECT_TRUE(SendMessage(Dialog().robotsBox.window, BM_GETCHECK, 0, 0) == BST_UNCHECKED);
    EXPECT_TRUE(SendMessage(Dialog().indexBox.window, BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_EQ(ListedRules().size(), 3);
    // OK with a typed pattern that is refused keeps the dialog open, and Cancel keeps what was.
    ASSERT_TRUE(SetWindowText(Rules().patternEdit.window, u"/a\tb"));
    test::Click(Dialog().okButton.window);
    ASSERT_TRUE(IsWindow(Dialog().dialogId));
    EXPECT_EQ(Problem(), u"Not added: the pattern holds a control character.");
    test::Click(Dialog().cancelButton.window);
    EXPECT_EQ(NextPageRules(), chosen);
}

TEST_F(CrawlOptionsTest, CancelAndTheCloseBoxChangeNothing) {
    for (const bool closeBox : {false, true}) {
        OpenFromTheMenu();
        Fill(u"2", u"1000", false);
        if (closeBox) {
            SendMessage(Dialog().dialogId, WM_CLOSE, 0, 0);
        } else {
            test::Click(Dialog().cancelButton.window);
        }
        EXPECT_FALSE(IsWindow(Dialog().dialogId));
        EXPECT_TRUE(IsWindowEnabled(application->mainWindow.frame.window));
        EXPECT_EQ(NextCrawlSettings(), HttpCrawlSettings{});
        EXPECT_EQ(NextPageRules(), PageRuleSettings{});
        EXPECT_FALSE(test::FileExists(application->settingsFile));
    }
}

TEST_F(CrawlOptionsTest, AFileThatCannotBeWrittenIsToldAndTheOptionsHoldForTheRun) {
    test::WriteFileBytes(scratch.Path() + "/plain", "a file where the folder would be");
    application->settingsFile = scratch.Path() + "/plain/settings.conf";
    std::u16string told;
    const MessageBoxService previous = ReplaceMessageBox(
        [&told](WindowHandle, std::u16string_view text, std::u16string_view, std::uint32_t) {
            told = text;
            return IDOK;
        });
    OpenFromTheMenu();
    Fill(u"1", u"0", true);
    test::Click(Dialog().okButton.window);
    (void)ReplaceMessageBox(previous);

    EXPECT_NE(told.find(u"could not be kept"), std::u16string::npos);
    EXPECT_EQ(NextCrawlSettings(), (HttpCrawlSettings{1, 0, true}));
}

}  // namespace
}  // namespace bw
