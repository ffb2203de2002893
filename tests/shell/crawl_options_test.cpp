// The crawl options: the dialog the menu opens, what its fields give, that OK keeps them in
// the user's settings file and hands them to every HTTP crawl, and that Cancel and a file
// that cannot be written behave.

#include <gtest/gtest.h>

#include <QMenuBar>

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
    EXPECT_EQ(application->crawls.httpSettings, chosen);
    EXPECT_EQ(NextCrawlSettings(), chosen);
    EXPECT_EQ(LoadSettings(application->settingsFile), chosen);

    // The next opening shows them.
    OpenFromTheMenu();
    EXPECT_EQ(GetWindowTextString(Dialog().connectionsEdit.window), u"8");
    EXPECT_EQ(GetWindowTextString(Dialog().pauseEdit.window), u"250");
    EXPECT_EQ(SendMessage(Dialog().verifyBox.window, BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_UNCHECKED));
    test::Click(Dialog().cancelButton.window);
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
