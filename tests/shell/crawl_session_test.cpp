// A crawl in the desktop program, on a site whose second page never arrives: while the crawl
// runs the program serves its windows, refuses the inputs that would change the tree or start
// another crawl, and Stop ends the crawl keeping what it found; a close request asks first and
// quits only once the crawl has stopped.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTimer>

#include "application_fixture.h"
#include "platform/net/host_override.h"
#include "platform/window/window_api.h"
#include "platform/window/window_services.h"
#include "platform/window/window_widgets.h"
#include "servers/fault_http_server.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

using test::ReplyScript;

constexpr std::u16string_view STOPPED_ENTRY =
    u"Stopped by the user: the pages found so far are kept";

std::string Page(std::string_view body) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           std::string(body);
}

class CrawlSessionTest : public test::ApplicationTest {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(error)) << error;
        host.emplace("www.example.test", server.Port());
        ASSERT_TRUE(server.SetReply(
            "/", ReplyScript().Send(Page("<a href=\"a.html\">a</a><a href=\"b.html\">b</a>"))));
        ASSERT_TRUE(server.SetReply("/a.html", ReplyScript().Send(Page("<p>a</p>"))));
        ASSERT_TRUE(server.SetReply("/b.html", ReplyScript().Send("HTTP/1.1 200 OK\r\n").Hold()));
        ApplicationTest::SetUp();
        const auto crawlHttp = application->crawls.entries.crawlHttp;
        application->crawls.entries.crawlHttp = [this, crawlHttp](const HttpCrawlRequest& request,
                                                                  const CrawlEnvironment& env) {
            ++crawlsStarted;
            crawlHttp(request, env);
        };
        SetWindowText(application->sourcePanel.addressEdit.window, u"www.example.test");
    }

    // Runs whenever the crawl waits for b.html, once, from within the crawl.
    void WhileBIsAwaited(std::function<void()> action) {
        whileAwaited = std::move(action);
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [this] {
            const std::vector<std::string> requests = server.Requests();
            if (requests.empty() || !requests.back().starts_with("GET /b.html ")) return;
            watch.stop();
            whileAwaited();
        });
        watch.start();
    }

    std::u16string LogText() const {
        return GetWindowTextString(application->logPanel.ViewWindow());
    }

    test::FaultHttpServer server;
    std::optional<ScopedHostOverride> host;
    int crawlsStarted = 0;
    QTimer watch;
    std::function<void()> whileAwaited;
};

TEST_F(CrawlSessionTest, WhileACrawlRunsItsInputsAreRefusedAndStopKeepsWhatItFound) {
    Application& app = *application;
    SourcePanelWindow& panel = app.sourcePanel;
    bool awaited = false;
    WhileBIsAwaited([&] {
        awaited = true;
        EXPECT_TRUE(IsWindowVisible(app.progressDialog.DialogWindow()));
        EXPECT_TRUE(IsWindowEnabled(app.progressDialog.StopButton()));
        for (WindowHandle input :
             {panel.httpRadio.window, panel.ftpRadio.window, panel.localRadio.window,
              panel.addressEdit.window, panel.parseButton.window, panel.generateButton.window,
              app.siteMapPanel.control(SiteMapPanel::TREE)}) {
            EXPECT_FALSE(IsWindowEnabled(input)) << "window " << input;
        }
        // A click that reaches Parse all the same starts nothing.
        SendMessage(panel.frame.window, WM_COMMAND, MakeWParam(0, BN_CLICKED),
                    HandleToLParam(panel.parseButton.window));
        EXPECT_EQ(crawlsStarted, 1);
        test::Click(app.progressDialog.StopButton());
    });

    test::Click(panel.parseButton.window);

    ASSERT_TRUE(awaited);
    EXPECT_NE(LogText().find(STOPPED_ENTRY), std::u16string::npos);
    EXPECT_TRUE(IsWindowEnabled(app.progressDialog.OkButton()));
    const SiteTree& tree = app.siteMapPanel.tree();
    EXPECT_EQ(tree.pageCount(), 2u);
    EXPECT_EQ(tree.processedCount(), 1u) << "a.html is kept";

    test::Click(app.progressDialog.OkButton());
    EXPECT_TRUE(IsWindowEnabled(panel.addressEdit.window));
    EXPECT_TRUE(IsWindowEnabled(panel.generateButton.window));
    EXPECT_TRUE(IsWindowEnabled(app.siteMapPanel.control(SiteMapPanel::TREE)));
}

TEST_F(CrawlSessionTest, ACloseRequestDuringACrawlAsksAndQuitsOnlyOnceTheCrawlHasStopped) {
    Application& app = *application;
    std::vector<int> answers = {IDNO, IDYES};
    std::vector<std::u16string> questions;
    const MessageBoxService previous = ReplaceMessageBox(
        [&](WindowHandle, std::u16string_view text, std::u16string_view, std::uint32_t type) {
            EXPECT_EQ(type & MB_YESNO, MB_YESNO);
            questions.emplace_back(text);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
    bool stillOpenAfterNo = false;
    WhileBIsAwaited([&] {
        QWidget* frame = WidgetOf(app.mainWindow.frame.window);
        frame->close();
        stillOpenAfterNo =
            IsWindowVisible(app.mainWindow.frame.window) && !app.crawlControl.StopRequested();
        frame->close();
        EXPECT_TRUE(IsWindow(app.mainWindow.frame.window)) << "not while the crawl unwinds";
    });

    const int exitCode = RunLoop([&] { test::Click(app.sourcePanel.parseButton.window); });
    (void)ReplaceMessageBox(previous);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(questions.size(), 2u);
    EXPECT_TRUE(stillOpenAfterNo);
    EXPECT_FALSE(IsWindow(app.mainWindow.frame.window));
    EXPECT_NE(app.processingLog.Text().find(STOPPED_ENTRY), std::u16string::npos);
}

}  // namespace
}  // namespace bw
