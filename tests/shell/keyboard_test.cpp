// The program by keyboard: Enter in the address runs Parse when Parse may run, the focus
// order follows the layout in every source's mode, and each dialog's default button answers
// Enter and its cancel or OK answers Escape.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "application_fixture.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

class KeyboardTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        Application& app = *application;
        app.crawls.entries.crawlHttp = [this](const HttpCrawlRequest&, const CrawlEnvironment&) {
            crawls.push_back("http");
        };
        app.crawls.entries.crawlFtp = [this](const FtpCrawlRequest&,
                                             const CrawlEnvironment& environment) {
            crawls.push_back("ftp");
            environment.progress.Close();
        };
    }

    // A key pressed on the widget of window that has the focus (or the window's own).
    static void Press(WindowHandle window, Qt::Key key) {
        QWidget* widget = WidgetOf(window);
        QWidget* focus = widget->window()->focusWidget();
        QTest::keyClick(focus != nullptr ? focus : widget, key);
        test::ProcessEvents();
    }

    // The windows that Tab stops at, in order, from the HTTP choice on round the main window.
    std::vector<WindowHandle> TabStops() const {
        std::vector<WindowHandle> stops;
        QWidget* first = WidgetOf(application->sourcePanel.httpRadio.window);
        QWidget* widget = first;
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisible()) {
                stops.push_back(WindowOfWidget(widget));
            }
            widget = widget->nextInFocusChain();
        } while (widget != first);
        return stops;
    }

    std::vector<std::string> crawls;
};

TEST_F(KeyboardTest, EnterInTheAddressRunsParseOnlyWhenParseMayRun) {
    const WindowHandle address = application->sourcePanel.addressEdit.window;
    test::TypeText(address, u"nodots");
    Press(address, Qt::Key_Return);
    EXPECT_TRUE(crawls.empty()) << "Parse is disabled for this address";
    SetWindowText(address, u"");
    test::TypeText(address, u"www.example.test");
    Press(address, Qt::Key_Enter);
    EXPECT_EQ(crawls, std::vector<std::string>{"http"});
}

TEST_F(KeyboardTest, TheFocusOrderFollowsTheLayoutInEveryMode) {
    const SourcePanelWindow& panel = application->sourcePanel;
    const SiteMapPanel& map = application->siteMapPanel;
    const std::vector<WindowHandle> below = {map.control(SiteMapPanel::TREE),
                                             map.control(SiteMapPanel::DATES_IN_MAP_BOX),
                                             map.control(SiteMapPanel::FREQUENCY_COMBO),
                                             map.control(SiteMapPanel::PRIORITY_TRACK_BAR),
                                             application->logPanel.ViewWindow(),
                                             panel.compressBox.window,
                                             panel.generateButton.window};
    const auto expect = [&](std::vector<WindowHandle> inputs, const char* mode) {
        std::vector<WindowHandle> expected = {panel.httpRadio.window, panel.ftpRadio.window,
                                              panel.localRadio.window};
        expected.insert(expected.end(), inputs.begin(), inputs.end());
        expected.push_back(panel.parseButton.window);
        expected.insert(expected.end(), below.begin(), below.end());
        EXPECT_EQ(TabStops(), expected) << mode;
    };
    expect({panel.addressEdit.window}, "HTTP");
    ASSERT_TRUE(application->sourcePanel.SwitchSource(SourceKind::LOCAL));
    expect({panel.localPathEdit.window, panel.browseButton.window, panel.domainEdit.window},
           "LOCAL");
    ASSERT_TRUE(application->sourcePanel.SwitchSource(SourceKind::FTP));
    expect({panel.addressEdit.window, panel.domainEdit.window}, "FTP");
    ASSERT_TRUE(application->sourcePanel.SwitchSource(SourceKind::HTTP));
    expect({panel.addressEdit.window}, "HTTP again");
}

TEST_F(KeyboardTest, DialogsAnswerEnterWithTheirDefaultButtonAndEscapeWithTheirCancelOrOk) {
    Application& app = *application;
    const WindowHandle main = app.mainWindow.frame.window;
    // About: Escape, and Enter on its OK, close it.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SendMessage(main, WM_COMMAND, MakeWParam(104, 0), 0);
        const WindowHandle about = app.mainWindow.aboutDialog.dialogId;
        ASSERT_TRUE(IsWindow(about));
        SetFocus(app.mainWindow.aboutDialog.okButton.window);
        Press(about, key);
        EXPECT_FALSE(IsWindow(about)) << key;
        EXPECT_TRUE(IsWindowEnabled(main));
    }

    // The FTP login: Enter in an edit confirms through OK; Escape cancels.
    ASSERT_TRUE(app.sourcePanel.SwitchSource(SourceKind::FTP));
    SetWindowText(app.sourcePanel.addressEdit.window, u"ftp.example.test");
    SetWindowText(app.sourcePanel.domainEdit.window, u"www.example.test");
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        test::Click(app.sourcePanel.parseButton.window);
        ASSERT_TRUE(IsWindow(app.ftpDialog.dialogId));
        test::TypeText(app.ftpDialog.userEdit.window, u"anna");
        test::TypeText(app.ftpDialog.passwordEdit.window, u"secret");
        Press(app.ftpDialog.passwordEdit.window, key);
        EXPECT_FALSE(IsWindow(app.ftpDialog.dialogId)) << key;
    }
    EXPECT_EQ(crawls, std::vector<std::string>{"ftp"}) << "Escape cancelled, Enter confirmed";
}

}  // namespace
}  // namespace bw
