// The main window and the progress dialog at the screen scale the test runs with
// (QT_SCALE_FACTOR; ctest runs this at 1, 1.25, 1.5 and 2): every label, button and box shows
// its whole text, the windows fit the screen, and pictures of them, normal and maximised, go
// to BW_SCREENSHOT_DIR for review.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "application_fixture.h"
#include "platform/window/window_api.h"
#include "platform/window/window_widgets.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

std::string ScaleName() {
    const char* scale = std::getenv("QT_SCALE_FACTOR");
    std::string name = scale == nullptr ? "1" : scale;
    for (char& unit : name) {
        if (unit == '.') unit = '_';
    }
    return name;
}

// Every text control below window whose text does not fit it, with the room it needs.
void CollectCutTexts(WindowHandle window, std::vector<std::string>& cut) {
    for (WindowHandle child : ChildWindows(window)) {
        QWidget* widget = WidgetOf(child);
        QString text;
        QSize needed;
        if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && !label->wordWrap()) {
            text = label->text();
            needed = label->sizeHint();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            needed = button->sizeHint();
        }
        if (!text.isEmpty() && widget->isVisible() &&
            (needed.width() > widget->width() || needed.height() > widget->height() + 4)) {
            cut.push_back("\"" + text.toStdString() + "\" needs " + std::to_string(needed.width()) +
                          " x " + std::to_string(needed.height()) + ", has " +
                          std::to_string(widget->width()) + " x " +
                          std::to_string(widget->height()));
        }
        CollectCutTexts(child, cut);
    }
}

using ScaledWindowTest = test::ApplicationTest;

TEST_F(ScaledWindowTest, EveryTextFitsItsControlAndTheWindowsFitTheScreen) {
    Application& app = *application;
    CrawlProgress& progress = app.Environment().progress;
    ASSERT_TRUE(progress.Show());
    progress.SetSiteTotal(1284);
    progress.SetSitePosition(517);
    test::ProcessEvents();

    std::vector<std::string> cut;
    CollectCutTexts(app.mainWindow.frame.window, cut);
    CollectCutTexts(app.progressDialog.DialogWindow(), cut);
    for (const std::string& text : cut) ADD_FAILURE() << text;

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (WindowHandle window : {app.mainWindow.frame.window, app.progressDialog.DialogWindow()}) {
        EXPECT_TRUE(screen.contains(WidgetOf(window)->frameGeometry())) << window;
    }
    (void)test::SaveScreenshot(app.progressDialog.DialogWindow(), "progress_at_" + ScaleName());
    (void)test::SaveScreenshot(app.mainWindow.frame.window, "main_window_at_" + ScaleName());

    WidgetOf(app.mainWindow.frame.window)->showMaximized();
    test::ProcessEvents();
    cut.clear();
    CollectCutTexts(app.mainWindow.frame.window, cut);
    for (const std::string& text : cut) ADD_FAILURE() << "maximised: " << text;
    (void)test::SaveScreenshot(app.mainWindow.frame.window,
                               "main_window_maximised_at_" + ScaleName());
}

}  // namespace
}  // namespace bw
