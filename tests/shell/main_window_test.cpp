// The main window: its layout at start-up, the menu and accelerators, Exit and the close
// box, and the About dialog's modality and link.

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "application_fixture.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_widgets.h"
#include "shell/program_identity.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using MainWindowTest = test::ApplicationTest;

TEST_F(MainWindowTest, StartsWithTheHttpControlsAndParseAndGenerateDisabled) {
    Application& app = *application;
    Rect rect;
    ASSERT_TRUE(GetWindowRect(app.mainWindow.frame.window, rect));
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.top, 5);
    EXPECT_EQ(GetWindowTextString(app.mainWindow.frame.window), u"Brindlewick 1.0.1.1");
    EXPECT_TRUE(IsWindowVisible(app.mainWindow.frame.window));
    EXPECT_EQ(SendMessage(app.sourcePanel.httpRadio.window, BM_GETCHECK, 0, 0),
              static_cast<LResult>(BST_CHECKED));
    EXPECT_EQ(app.sourcePanel.kind(), SourceKind::HTTP);
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.parseButton.window));
    EXPECT_FALSE(IsWindowEnabled(app.sourcePanel.generateButton.window));
    EXPECT_EQ(GetWindowTextString(app.sourcePanel.pageCounterLabel.window), u"0 / 0");
    EXPECT_TRUE(IsWindow(app.mainWindow.statusBar));
    for (const ControlDesc* absent :
         {&app.sourcePanel.ftpUrlLabel, &app.sourcePanel.domainEdit, &app.sourcePanel.localPathEdit,
          &app.sourcePanel.browseButton}) {
        EXPECT_EQ(absent->window, 0u);
    }
}

TEST_F(MainWindowTest, AcceleratorsOpenAboutWhenTheMainWindowHasTheFocus) {
    for (int key : {Qt::Key_Slash, Qt::Key_Question}) {
        bool opened = false;
        bool ownerDisabled = false;
        int exitCode = RunLoop([&] {
            WindowHandle main = application->mainWindow.frame.window;
            SetFocus(main);
            Qt::KeyboardModifiers modifiers = Qt::AltModifier;
            if (key == Qt::Key_Question) modifiers |= Qt::ShiftModifier;
            QTest::keyClick(ClientWidgetOf(main), static_cast<Qt::Key>(key), modifiers);
            opened = IsWindow(application->mainWindow.aboutDialog.dialogId);
            ownerDisabled = !IsWindowEnabled(main);
            test::Click(application->mainWindow.aboutDialog.okButton.window);
            SendMessage(main, WM_COMMAND, MakeWParam(105, 0), 0);
        });
        EXPECT_TRUE(opened) << "key " << key;
        EXPECT_TRUE(ownerDisabled);
        EXPECT_EQ(exitCode, 0);
        TearDown();
        SetUp();
    }
}

TEST_F(MainWindowTest, AcceleratorAddressedToAnEditDoesNotOpenAbout) {
    bool opened = true;
    RunLoop([&] {
        SetFocus(application->sourcePanel.addressEdit.window);
        QTest::keyClick(WidgetOf(application->sourcePanel.addressEdit.window), Qt::Key_Slash,
                        Qt::AltModifier);
        opened = IsWindow(application->mainWindow.aboutDialog.dialogId);
        SendMessage(application->mainWindow.frame.window, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(opened);
}

TEST_F(MainWindowTest, ExitFromTheMenuAndTheCloseBoxEndTheLoopWithZero) {
    EXPECT_EQ(RunLoop([&] {
                  auto* bar =
                      WidgetOf(application->mainWindow.frame.window)->findChild<QMenuBar*>();
                  ASSERT_NE(bar, nullptr);
                  QList<QAction*> menus = bar->actions();
                  ASSERT_EQ(menus.size(), 3);
                  EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
                  QAction* exit = menus[0]->menu()->actions().back();
                  EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
                  exit->trigger();
              }),
              0);
    EXPECT_FALSE(IsWindow(application->mainWindow.frame.window));

    TearDown();
    SetUp();
    EXPECT_EQ(RunLoop([&] { WidgetOf(application->mainWindow.frame.window)->close(); }), 0);
    EXPECT_FALSE(IsWindow(application->mainWindow.frame.window));
}

TEST_F(MainWindowTest, AboutDisablesTheMainWindowUntilOk) {
    Application& app = *application;
    SendMessage(app.mainWindow.frame.window, WM_COMMAND, MakeWParam(104, 0), 0);
    WindowHandle about = app.mainWindow.aboutDialog.dialogId;
    ASSERT_TRUE(IsWindow(about));
    Rect rect;
    ASSERT_TRUE(GetWindowRect(about, rect));
    EXPECT_EQ(rect.left, 55);
    EXPECT_EQ(rect.top, 55);
    EXPECT_EQ(rect.right - rect.left, 700);
    EXPECT_FALSE(IsWindowEnabled(app.mainWindow.frame.window));
    EXPECT_FALSE(ClientWidgetOf(app.mainWindow.frame.window)->isEnabled())
        << "clicks have no effect";
    EXPECT_EQ(GetWindowTextString(about), u"About Brindlewick");
    EXPECT_EQ(GetWindowTextString(app.mainWindow.aboutDialog.bannerText.window)
                  .rfind(u"Brindlewick 1.0.1.1 ", 0),
              0u);
    test::SaveScreenshot(about, "about_dialog");
    EXPECT_EQ(IsWindow(app.mainWindow.aboutDialog.productLink.window),
              !std::u16string_view(PRODUCT_URL).empty())
        << "a link exactly when the build names the product's page";

    test::Click(app.mainWindow.aboutDialog.okButton.window);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(IsWindowEnabled(app.mainWindow.frame.window));
    EXPECT_TRUE(ClientWidgetOf(app.mainWindow.frame.window)->isEnabled());
}

// With the product's page named the About dialog links to it; without, it shows no link.
TEST_F(MainWindowTest, AboutLinksToTheProductPageOnlyWhenThereIsOne) {
    std::u16string opened;
    OpenAddressService previous = ReplaceOpenAddress([&](std::u16string_view address) {
        opened = address;
        return true;
    });
    for (std::u16string address : {u"https://brindlewick.test/about?a=1&b=2", u""}) {
        AboutDialog about;
        ASSERT_TRUE(about.Layout(0, application->uiFont, u"description", u"banner", address));
        ASSERT_TRUE(about.Open(application->mainWindow.frame.window));
        if (address.empty()) {
            EXPECT_EQ(about.productLink.window, 0u);
        } else {
            auto* link = WidgetOf(about.productLink.window);
            ASSERT_NE(link, nullptr);
            QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, QStringLiteral("#0")));
            EXPECT_EQ(opened, address);
        }
        test::Click(about.okButton.window);
    }
    ReplaceOpenAddress(previous);
}

TEST_F(MainWindowTest, ClosingAboutFromTheWindowManagerActsAsOk) {
    Application& app = *application;
    SendMessage(app.mainWindow.frame.window, WM_COMMAND, MakeWParam(104, 0), 0);
    WindowHandle about = app.mainWindow.aboutDialog.dialogId;
    ASSERT_TRUE(IsWindow(about));
    EXPECT_FALSE(WidgetOf(about)->close()) << "the layer decides, not Qt";
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(IsWindowEnabled(app.mainWindow.frame.window));
}

TEST_F(MainWindowTest, AboutOpensAtTheOriginWhenTheOwnerIsLeftOfOrAboveTheScreen) {
    Application& app = *application;
    MoveWindow(app.mainWindow.frame.window, -120, 20, 980, 700);
    SendMessage(app.mainWindow.frame.window, WM_COMMAND, MakeWParam(104, 0), 0);
    Rect rect;
    ASSERT_TRUE(GetWindowRect(app.mainWindow.aboutDialog.dialogId, rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 70);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Where a window is on the screen.
Rect PlaceOf(WindowHandle window) {
    Rect rect;
    EXPECT_TRUE(GetWindowRect(window, rect));
    return rect;
}

// The user sizes the window larger: the tree and the log take the room, the details and the
// buttons keep to the right and the bottom; it never gets smaller than at first, and it can
// be maximised.
TEST_F(MainWindowTest, TheWindowGrowsAsTheUserSizesItWithTheTreeAndTheLogTakingTheRoom) {
    Application& app = *application;
    QWidget* frame = WidgetOf(app.mainWindow.frame.window);
    const WindowHandle tree = app.siteMapPanel.control(SiteMapPanel::TREE);
    const WindowHandle details = app.siteMapPanel.control(SiteMapPanel::TYPE_FIELD);
    const WindowHandle note = app.siteMapPanel.control(SiteMapPanel::MAP_NOTE_FIELD);
    const WindowHandle log = app.logPanel.ViewWindow();
    const WindowHandle generate = app.sourcePanel.generateButton.window;
    const WindowHandle parse = app.sourcePanel.parseButton.window;
    const WindowHandle address = app.sourcePanel.addressEdit.window;
    const WindowHandle status = app.mainWindow.statusBar;
    const WindowHandle compress = app.sourcePanel.compressBox.window;
    const std::vector<WindowHandle> windows = {tree,  details, note,   log,     generate,
                                               parse, address, status, compress};
    std::vector<Rect> before;
    for (WindowHandle window : windows) before.push_back(PlaceOf(window));
    const QSize first = frame->size();

    frame->resize(first + QSize(300, 240));
    test::ProcessEvents();

    const auto grew = [&](std::size_t index, int dx, int dy, int dw, int dh) {
        const Rect now = PlaceOf(windows[index]);
        const Rect& was = before[index];
        EXPECT_EQ(now.left - was.left, dx) << "window " << index;
        EXPECT_EQ(now.top - was.top, dy) << "window " << index;
        EXPECT_EQ((now.right - now.left) - (was.right - was.left), dw) << "window " << index;
        EXPECT_EQ((now.bottom - now.top) - (was.bottom - was.top), dh) << "window " << index;
    };
    grew(0, 0, 0, 300, 160);   // the tree: two thirds of the height
    grew(1, 300, 0, 0, 0);     // the details
    grew(2, 0, 160, 300, 0);   // the map note
    grew(3, 0, 160, 300, 80);  // the log: the last third
    grew(4, 300, 240, 0, 0);   // "Generate Site Map"
    grew(5, 300, 0, 0, 0);     // Parse
    grew(6, 0, 0, 300, 0);     // the address
    grew(7, 0, 240, 300, 0);   // the status bar
    grew(8, 300, 240, 0, 0);   // "Compress (gzip)", above "Generate Site Map"
    EXPECT_EQ(
        PlaceOf(app.mainWindow.frame.window).right - PlaceOf(app.mainWindow.frame.window).left,
        980 + 300);

    frame->resize(first - QSize(100, 100));
    test::ProcessEvents();
    EXPECT_EQ(frame->size(), first) << "never below its first size";

    frame->showMaximized();
    test::ProcessEvents();
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_GE(PlaceOf(tree).right - PlaceOf(tree).left, 740);
    EXPECT_LE(PlaceOf(tree).bottom, PlaceOf(log).top) << "nothing overlaps";
    EXPECT_LE(PlaceOf(generate).bottom, PlaceOf(status).top);
}

}  // namespace
}  // namespace bw
