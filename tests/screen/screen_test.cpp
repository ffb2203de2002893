// The desktop program on a real X server (Xvfb), with and without a window manager, crawling a
// slow site: during the crawl the progress dialog is mapped and the server shows it painted
// with its current, changing figures; Stop ends the crawl at once, keeping the pages read; a
// close request from the window manager asks first. The offscreen platform paints every window
// at once, so only here can a crawl that keeps the event loop waiting show.

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "expected_files.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "platform/window/window_widgets.h"
#include "program_run.h"
#include "servers/fault_http_server.h"
#include "servers/temp_dir.h"
#include "shell/application.h"
#include "ui_support/ui_actions.h"
#include "ui_support/ui_environment.h"
#include "x_session.h"
#include "x_windows.h"

namespace bw {
namespace {

using test::ReplyScript;

constexpr int SLOW_PAGES = 6;
constexpr std::u16string_view STOPPED_ENTRY =
    u"Stopped by the user: the pages found so far are kept";

std::string PageName(int number) { return "/page" + std::to_string(number) + ".html"; }

// A test with its own X server (and window manager when asked), the program's QApplication on
// it, and a slow site: "/" links SLOW_PAGES pages that each arrive in drops over about a third
// of a second, and wait.html, which never arrives.
class ScreenTestBase : public ::testing::Test {
  protected:
    void StartScreen(bool withWindowManager) {
        std::string error;
        ASSERT_TRUE(session.Start(withWindowManager, error)) << error;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "screen_test";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QApplication>(argc, argv);

        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
        std::string links;
        for (int number = 1; number <= SLOW_PAGES; ++number) {
            links += "<a href=\"" + PageName(number) + "\">page</a>";
            const std::string body = "<p>" + std::string(60, 'x') + "</p>";
            ASSERT_TRUE(server.SetReply(PageName(number),
                                        ReplyScript()
                                            .Send("HTTP/1.1 200 OK\r\nContent-Length: " +
                                                  std::to_string(body.size()) + "\r\n\r\n")
                                            .Drip(body, 40, 8)));
        }
        links += "<a href=\"wait.html\">wait</a>";
        ASSERT_TRUE(server.SetReply("/", ReplyScript().Send("HTTP/1.1 200 OK\r\n\r\n" + links)));
        ASSERT_TRUE(
            server.SetReply("/wait.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
    }

    void TearDown() override {
        watch.stop();
        application.reset();
    }

    // Runs the program, types the site's address and clicks Parse; look runs every 20 ms from
    // within the crawl until the crawl has returned.
    void Crawl(const std::function<void(Application&)>& look,
               const std::function<void(Application&)>& afterwards) {
        ASSERT_TRUE(test::RunProgram(startFolder.Path(), [&](Application& app) {
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (app.crawlControl.Running()) look(app);
            });
            watch.start(20);
            test::TypeText(app.sourcePanel.addressEdit.window, u"www.example.test");
            test::Click(app.sourcePanel.parseButton.window);  // the crawl runs in here
            watch.stop();
            afterwards(app);
        }));
    }

    bool AwaitingTheLastPage() const {
        const std::vector<std::string> requests = server.Requests();
        return !requests.empty() && requests.back().starts_with("GET /wait.html ");
    }

    // Called while the crawl runs: when the server shows the dialog exactly as it would be
    // painted now, keeps that picture if it differs from the last one kept.
    void KeepPaintedPicture(Application& app) {
        QWidget* dialog = WidgetOf(app.progressDialog.DialogWindow());
        if (dialog == nullptr || !test::IsViewableOnServer(dialog)) return;
        const QImage onServer = test::ScreenImage(dialog);
        if (onServer != test::RenderedImage(dialog)) return;
        if (pictures.empty() || pictures.back() != onServer) pictures.push_back(onServer);
    }

    std::string LogFile() const { return test::ReadWholeFile(startFolder.Path() + "/LOG.txt"); }

    test::XSession session;
    test::ScopedSettingsFolder settings;
    std::unique_ptr<QApplication> application;
    test::FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    test::TempDir startFolder;
    QTimer watch;
    std::vector<QImage> pictures;
};

class ScreenCrawlTest : public ScreenTestBase, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override { StartScreen(GetParam()); }
};

TEST_P(ScreenCrawlTest, TheDialogIsPaintedWithChangingFiguresAndStopKeepsThePagesRead) {
    bool stopped = false;
    Crawl(
        [&](Application& app) {
            if (stopped) return;
            KeepPaintedPicture(app);
            // Stop while the crawl waits for a page that never comes: only a stop that ends
            // the wait ends the crawl before the fetch's own time limit.
            if (pictures.size() >= 2 && AwaitingTheLastPage()) {
                test::Click(app.progressDialog.StopButton());
                stopped = true;
            }
        },
        [&](Application& app) {
            EXPECT_TRUE(stopped) << "pictures of the painted dialog: " << pictures.size();
            const std::u16string& log = app.processingLog.Text();
            EXPECT_NE(log.find(STOPPED_ENTRY), std::u16string::npos);
            EXPECT_EQ(log.find(u"Failed"), std::u16string::npos);
            EXPECT_EQ(app.siteMapPanel.tree().processedCount(),
                      static_cast<std::uint32_t>(SLOW_PAGES));
            EXPECT_TRUE(IsWindowEnabled(app.progressDialog.OkButton()));
            test::Click(app.progressDialog.OkButton());
        });
    EXPECT_NE(LogFile().find("Stopped by the user"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenCrawlTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithWindowManager" : "WithoutWindowManager";
                         });

class ScreenCloseTest : public ScreenTestBase {
  protected:
    void SetUp() override { StartScreen(true); }
};

TEST_F(ScreenCloseTest, ACloseRequestDuringTheCrawlAsksFirstAndYesStopsAndQuits) {
    bool asked = false;
    bool questionShown = false;
    std::string question;
    Crawl(
        [&](Application& app) {
            KeepPaintedPicture(app);
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                if (!test::IsViewableOnServer(box)) return;
                questionShown = true;
                question = box->text().toStdString();
                box->button(QMessageBox::Yes)->click();
            } else if (!asked && !pictures.empty() && AwaitingTheLastPage()) {
                test::AskWindowManagerToClose(WidgetOf(app.mainWindow.frame.window));
                asked = true;
            }
        },
        [](Application&) {});
    EXPECT_TRUE(asked);
    EXPECT_TRUE(questionShown);
    EXPECT_NE(question.find("Stop it and quit"), std::string::npos) << question;
    EXPECT_NE(LogFile().find("Stopped by the user"), std::string::npos);
}

}  // namespace
}  // namespace bw
