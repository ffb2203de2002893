// The log panel through the real window layer: the text the user sees, the read-only view,
// scrolling and the text limit.
#include "reporting/window/log_panel.h"

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "host_windows.h"
#include "platform/services/fake_time.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "reporting/processing_log.h"
#include "servers/temp_dir.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

std::u16string Digits(std::size_t number) {
    const std::string text = std::to_string(number);
    return {text.begin(), text.end()};
}

class LogPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        panel.Layout(0, test::UiFont());
        ASSERT_TRUE(panel.CreateWindows(host.SourcePanel()));
        log.AttachView(&panel);
    }
    void TearDown() override { log.AttachView(nullptr); }

    std::u16string ViewText() const { return GetWindowTextString(panel.ViewWindow()); }
    QPlainTextEdit* Editor() const {
        return qobject_cast<QPlainTextEdit*>(WidgetOf(panel.ViewWindow()));
    }
    // A scroll bar of the view as the user sees it: the view is painted first, so entries
    // waiting for the next paint are in.
    QScrollBar* PaintedScrollBar(Qt::Orientation orientation) const {
        (void)UpdateWindow(panel.ViewWindow());
        return orientation == Qt::Vertical ? Editor()->verticalScrollBar()
                                           : Editor()->horizontalScrollBar();
    }

    test::HostWindows host;
    LogPanel panel;
    ProcessingLog log;
};

TEST_F(LogPanelTest, WindowsSitWhereTheMainWindowExpectsThem) {
    struct Expected {
        WindowHandle window;
        std::u16string_view className;
        std::u16string_view text;
        std::uint32_t style;
        std::uint32_t exStyle;
        test::Placement placement;
    };
    const Expected expected[] = {
        {panel.PanelWindow(),
         u"ExMessageWndDlg",
         u"",
         WS_CHILD | WS_VISIBLE,
         0,
         {10, 490, 740, 120}},
        {panel.TitleLabel(),
         u"Static",
         u"Processing Log",
         WS_CHILD | WS_VISIBLE,
         0,
         {0, 0, 740, 20}},
        {panel.ViewWindow(), u"RichEdit20W", u"", 0x503081C4, WS_EX_STATICEDGE, {0, 20, 740, 100}},
    };
    for (const Expected& window : expected) {
        SCOPED_TRACE(std::string(window.className.begin(), window.className.end()));
        EXPECT_EQ(GetClassName(window.window), window.className);
        EXPECT_EQ(GetWindowTextString(window.window), window.text);
        EXPECT_EQ(GetWindowStyle(window.window), window.style);
        EXPECT_EQ(GetWindowExStyle(window.window), window.exStyle);
        EXPECT_EQ(test::PlacementOf(window.window), window.placement);
    }
    EXPECT_EQ(GetParent(panel.PanelWindow()), host.SourcePanel());
    EXPECT_EQ(SendMessage(panel.ViewWindow(), WM_GETFONT, 0, 0),
              static_cast<LResult>(test::UiFont()));
}

TEST_F(LogPanelTest, ShowsEachEntryOnItsOwnLineAndWritesTheSameToTheFile) {
    test::TempDir folder;
    const std::u16string directory(folder.Path().begin(), folder.Path().end());
    ASSERT_TRUE(log.OpenLogFile(directory));
    ASSERT_TRUE(log.IsLogFileOpen());

    log.AppendLine(u"e1");
    EXPECT_EQ(ViewText(), u"e1");
    log.AppendLine(u"e2");
    log.AppendLine(u"e3");
    EXPECT_EQ(ViewText(), u"e1\r\ne2\r\ne3");
    log.AppendLine(u"\u00C4");
    EXPECT_EQ(ViewText(), u"e1\r\ne2\r\ne3\r\n\u00C4");

    std::ifstream file(folder.Path() + "/LOG.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes, "e1\r\n\r\ne2\r\n\r\ne3\r\n\r\n\xC3\x84\r\n\r\n");
}

TEST_F(LogPanelTest, StageEntriesReadAsTheUserExpects) {
    struct Case {
        std::u16string_view stage;
        LogResult result;
        std::u16string_view detail1, detail2, detail3;
        std::u16string_view shown;  // empty: nothing logged
    };
    const Case cases[] = {
        {u"Initializating Internet HTTP Session",
         LOG_OK,
         {},
         {},
         {},
         u"OK Initializating Internet HTTP Session"},
        {u"Connecting to Internet HTTP URL",
         LOG_OK,
         u"www.example.test",
         {},
         {},
         u"OK Connecting to Internet HTTP URL www.example.test"},
        {u"Getting HTTP Page",
         LOG_FAILED,
         u"host",
         {},
         u"404",
         u"Failed Getting HTTP Page host 404"},
        {{}, LOG_FAILED, u"host", {}, {}, {}},
    };
    for (const Case& entry : cases) {
        log.ClearLog();
        log.LogStage(entry.stage, entry.result, entry.detail1, entry.detail2, entry.detail3);
        EXPECT_EQ(ViewText(), entry.shown);
    }
    log.ClearLog();
    log.JoinParts({}, {}, {}, u"last part only");
    EXPECT_EQ(ViewText(), u"last part only");
}

TEST_F(LogPanelTest, ClearLogEmptiesTheViewForTheNextCrawl) {
    log.AppendLine(u"first crawl");
    log.ClearLog();
    EXPECT_EQ(ViewText(), u"");
    log.AppendLine(u"second crawl");
    EXPECT_EQ(ViewText(), u"second crawl");
}

TEST_F(LogPanelTest, ANulInsideAnEntryDoesNotCutTheRestOff) {
    log.AppendLine(std::u16string(u"reply \0 rest", 12));
    log.AppendLine(u"next");
    EXPECT_EQ(ViewText(), u"reply \uFFFD rest\r\nnext");
}

TEST_F(LogPanelTest, ScrolledToTheLastLineAfterEveryEntry) {
    QScrollBar* bar = nullptr;
    for (std::size_t number = 0; number < 60; ++number) {
        log.AppendLine(u"OK Getting HTTP Page www.example.test/page-" + Digits(number) + u".html");
        bar = PaintedScrollBar(Qt::Vertical);
        ASSERT_EQ(bar->value(), bar->maximum()) << "after entry " << number;
    }
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(LogPanelTest, LongEntriesKeepTheStartsOfTheLinesInView) {
    log.AppendLine(u"Failed Getting HTTP Page www.example.test/a.html " +
                   std::u16string(400, u'r'));
    QScrollBar* bar = PaintedScrollBar(Qt::Horizontal);
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    log.AppendLine(u"short");
    EXPECT_EQ(PaintedScrollBar(Qt::Horizontal)->value(), 0);
}

// Entries appended between two paints reach the view together: what it then shows, where
// it is scrolled to and where the caret stands are as if each had been shown at once, and
// reading the text, the line count or the selection first brings them in.
TEST_F(LogPanelTest, EntriesBetweenPaintsArriveTogetherAsIfShownOneByOne) {
    const WindowHandle view = panel.ViewWindow();
    log.AppendLine(u"first");
    (void)UpdateWindow(view);
    for (std::size_t number = 0; number < 40; ++number) {
        log.AppendLine(u"OK Getting HTTP Page www.example.test/page-" + Digits(number) + u".html");
    }
    EXPECT_EQ(SendMessage(view, EM_GETLINECOUNT, 0, 0), 41);
    const QTextCursor caret = Editor()->textCursor();
    EXPECT_FALSE(caret.hasSelection());
    EXPECT_EQ(caret.position(), caret.block().position()) << "the caret starts the last line";
    EXPECT_EQ(caret.blockNumber(), 40);
    QScrollBar* bar = Editor()->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // Once the event loop runs, the view is painted with what it was given.
    log.AppendLine(u"shown by the event loop");
    QApplication::processEvents();
    EXPECT_EQ(Editor()->document()->lastBlock().text(), QStringLiteral("shown by the event loop"));

    log.AppendLine(u"last");
    EXPECT_TRUE(ViewText().ends_with(u"page-39.html\r\nshown by the event loop\r\nlast"));
    log.AppendLine(u"copied");
    SendMessage(view, EM_SETSEL, 0, -1);
    SendMessage(view, WM_COPY, 0, 0);
    EXPECT_TRUE(QApplication::clipboard()->text().endsWith(QStringLiteral("last\ncopied")));
}

TEST_F(LogPanelTest, TypingCuttingPastingAndClearingChangeNothingWhileCopyingWorks) {
    log.AppendLine(u"e1");
    log.AppendLine(u"e2");
    const WindowHandle view = panel.ViewWindow();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    SetFocus(view);
    SendMessage(view, EM_SETSEL, 0, -1);

    test::TypeText(view, u"typed");
    test::PressKey(view, Qt::Key_Return);
    test::PressKey(view, Qt::Key_Backspace);
    test::PressKey(view, Qt::Key_Delete);
    test::PressKey(view, Qt::Key_X, Qt::ControlModifier);
    test::PressKey(view, Qt::Key_V, Qt::ControlModifier);
    test::PressKey(view, Qt::Key_Delete, Qt::ShiftModifier);
    test::PressKey(view, Qt::Key_Insert, Qt::ShiftModifier);
    for (MessageId message : {WM_CUT, WM_PASTE, WM_CLEAR}) {
        SendMessage(view, message, 0, 0);
    }
    SendMessage(view, WM_CHAR, u'z', 0);
    EXPECT_EQ(ViewText(), u"e1\r\ne2");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("pasted"));

    test::PressKey(view, Qt::Key_End, Qt::ControlModifier);
    test::PressKey(view, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    test::PressKey(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("e1\ne2"));
    EXPECT_EQ(ViewText(), u"e1\r\ne2");
}

// The text as the view stores it: a CR LF line break is one LF.
std::u16string Stored(const std::u16string& text) {
    std::u16string stored;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] != u'\r' || index + 1 == text.size() || text[index + 1] != u'\n') {
            stored += text[index];
        }
    }
    return stored;
}

TEST_F(LogPanelTest, PastTheTextLimitTheViewShowsTheEndOfTheLog) {
    const std::u16string filler(990, u'x');
    std::size_t number = 0;
    const auto checkTheEndIsShown = [&] {
        const std::u16string shown = Stored(ViewText());
        const std::u16string all = Stored(log.Text());
        ASSERT_LE(shown.size(), LogView::VIEW_TEXT_LIMIT);
        ASSERT_GE(shown.size(), LogView::VIEW_TEXT_LIMIT - LogPanel::TRIM_RESERVE);
        EXPECT_TRUE(all.ends_with(shown)) << "the view is not the end of the log";
        EXPECT_EQ(Editor()->verticalScrollBar()->value(), Editor()->verticalScrollBar()->maximum());
    };
    std::size_t storedLength = 0;  // the log's length with single-character line breaks
    while (storedLength <= LogView::VIEW_TEXT_LIMIT) {
        const std::u16string entry = Digits(number++) + u" " + filler;
        log.AppendLine(entry);
        storedLength += (storedLength == 0 ? 0 : 1) + entry.size();
    }
    checkTheEndIsShown();
    // Well past the first trimming: every later entry still lands at the end.
    for (int entry = 0; entry < 40; ++entry) {
        log.AppendLine(Digits(number++) + u" " + filler);
    }
    checkTheEndIsShown();

    // One entry longer than the whole limit: its end fills the view.
    std::u16string huge(LogView::VIEW_TEXT_LIMIT + 10, u'y');
    huge += u"end";
    log.AppendLine(huge);
    const std::u16string shown = ViewText();
    EXPECT_EQ(shown.size(), LogView::VIEW_TEXT_LIMIT);
    EXPECT_TRUE(shown.ends_with(u"yyyend"));

    log.ClearLog();
    log.AppendLine(u"after clearing");
    EXPECT_EQ(ViewText(), u"after clearing");
}

// The panel hands entries to the view in bursts, when the view is painted, read or used.
// However the entries fall into bursts (one each, a few hundred, all at once, past the text
// limit twice over), the view ends with the same text, caret and scroll position.
TEST(LogPanelBursts, EntriesHandedOverInBurstsLeaveTheViewAsOneByOne) {
    test::FakeTime time;  // the clock stands still: the throttle paints nothing by itself
    test::HostWindows host;
    const std::u16string filler(3990, u'x');
    const std::size_t entries = 2 * LogView::VIEW_TEXT_LIMIT / filler.size() + 50;
    using Outcome = std::tuple<std::u16string, int, int>;  // text, caret, scroll position
    const auto logWithAReadEvery = [&](std::size_t burst) {
        LogPanel panel;
        panel.Layout(0, test::UiFont());
        EXPECT_TRUE(panel.CreateWindows(host.SourcePanel()));
        ProcessingLog log;
        log.AttachView(&panel);
        const WindowHandle view = panel.ViewWindow();
        for (std::size_t number = 0; number < entries; ++number) {
            log.AppendLine(Digits(number) + u" " + filler);
            if (burst != 0 && number % burst == 0) {
                (void)SendMessage(view, EM_GETLINECOUNT, 0, 0);
            }
        }
        const std::u16string text = GetWindowTextString(view);
        (void)UpdateWindow(view);
        auto* editor = qobject_cast<QPlainTextEdit*>(WidgetOf(view));
        const Outcome outcome{text, editor->textCursor().position(),
                              editor->verticalScrollBar()->value()};
        log.AttachView(nullptr);
        (void)DestroyWindow(panel.PanelWindow());
        return outcome;
    };
    const Outcome oneByOne = logWithAReadEvery(1);
    EXPECT_TRUE(std::get<0>(oneByOne).ends_with(filler));
    for (std::size_t burst : {0, 7, 400}) {
        SCOPED_TRACE(burst);
        EXPECT_TRUE(logWithAReadEvery(burst) == oneByOne);
    }
}

TEST_F(LogPanelTest, PictureWithEntries) {
    log.LogStage(u"Initializating Internet HTTP Session", LOG_OK);
    log.LogStage(u"Connecting to Internet HTTP URL", LOG_OK, u"www.example.test");
    for (std::size_t number = 1; number <= 6; ++number) {
        log.LogStage(u"Getting HTTP Page", LOG_OK,
                     u"www.example.test/catalogue/page-" + Digits(number) + u".html");
    }
    log.LogStage(u"Getting HTTP Page", LOG_FAILED, u"www.example.test/missing.html",
                 u"HTTP/1.1 404 Not Found");
    log.LogStage(u"Internet HTTP Content Checking", LOG_OK, u"www.example.test/index.html");
    test::SaveScreenshot(host.MainWindow(), "log_panel_with_entries");
    EXPECT_EQ(Editor()->verticalScrollBar()->value(), Editor()->verticalScrollBar()->maximum());
}

TEST(LogPanelCreation, WithoutAParentNothingIsCreated) {
    LogPanel panel;
    panel.Layout(0, test::UiFont());
    EXPECT_FALSE(panel.CreateWindows(0));
    EXPECT_EQ(panel.PanelWindow(), 0u);
    EXPECT_EQ(panel.ViewWindow(), 0u);
    // A panel without windows takes entries harmlessly.
    ProcessingLog log;
    log.AttachView(&panel);
    EXPECT_TRUE(log.AppendLine(u"e1"));
    log.AttachView(nullptr);
}

}  // namespace
}  // namespace bw
