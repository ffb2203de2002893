// The "Site Parsing" dialog through the real window layer: its controls, the figures it
// shows, and how it ends.
#include "reporting/window/progress_dialog.h"

#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QTest>
#include <QWidget>

#include "host_windows.h"
#include "platform/services/fake_time.h"
#include "platform/window/program_messages.h"
#include "platform/window/window_api.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_widgets.h"
#include "reporting/cell_text.h"
#include "reporting/format_duration.h"
#include "reporting/window/repaint_throttle.h"
#include "ui_support/ui_actions.h"

namespace bw {
namespace {

class ProgressDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dialog.Layout(0, test::UiFont());
        dialog.SetOwner(host.SourcePanel());
    }

    std::u16string Cell(ProgressCell cell) const {
        return GetWindowTextString(dialog.CellWindow(cell));
    }
    LResult BarPosition(ProgressBar bar) const {
        return SendMessage(dialog.Control(ControlIndexOf(bar)), PBM_GETPOS, 0, 0);
    }
    LResult BarMaximum(ProgressBar bar) const {
        return SendMessage(dialog.Control(ControlIndexOf(bar)), PBM_GETRANGE, 0, 0);
    }
    int Finished() const { return host.ReceivedCount(WM_EX_CRAWL_FINISHED); }

    test::FakeTime time;
    test::HostWindows host;
    ProgressDialog dialog;
    CrawlProgress& progress = dialog.Progress();
};

TEST_F(ProgressDialogTest, RightAfterShowTheControlsStandReadyWithOkDisabled) {
    ASSERT_TRUE(progress.Show());
    const WindowHandle window = dialog.DialogWindow();
    EXPECT_EQ(GetClassName(window), u"ExSiteMapProgrsrDlg");
    EXPECT_EQ(GetWindowTextString(window), u"Site Parsing");
    EXPECT_EQ(GetWindowStyle(window), WS_VISIBLE | WS_CAPTION);
    EXPECT_EQ(test::PlacementOf(window), (test::Placement{50, 50, 800, 360}));
    EXPECT_EQ(GetParent(window), host.MainWindow()) << "owned by the source panel's top level";
    EXPECT_TRUE(IsWindowVisible(window));

    constexpr std::uint32_t CHILD = WS_CHILD | WS_VISIBLE;
    constexpr std::uint32_t CELL = CHILD | SS_CENTER;
    struct Expected {
        std::u16string_view className;
        std::u16string_view text;
        std::uint32_t style;
        std::uint32_t exStyle;
        test::Placement placement;
    };
    const Expected expected[PROGRESS_CONTROL_COUNT] = {
        {u"Static", u"Site:", CHILD, 0, {5, 10, 50, 20}},
        {u"msctls_progress32", u"", CHILD, WS_EX_CLIENTEDGE, {60, 5, 600, 30}},
        {u"Static", u"", CELL, WS_EX_CLIENTEDGE, {665, 10, 120, 20}},
        {u"Static", u"URL:", CHILD, 0, {5, 45, 50, 20}},
        {u"Static", u"", CHILD, WS_EX_STATICEDGE, {60, 45, 725, 20}},
        {u"Static", u"Page:", CHILD, 0, {5, 80, 50, 20}},
        {u"msctls_progress32", u"", CHILD, WS_EX_CLIENTEDGE, {60, 75, 600, 30}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {665, 80, 70, 20}},
        {u"Static", u"Estimated Time:", CHILD, 0, {5, 115, 120, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {130, 115, 140, 20}},
        {u"Static", u"Elapsed Time:", CHILD, 0, {5, 140, 120, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {130, 140, 140, 20}},
        {u"Static", u"Links Statistics", CHILD, 0, {5, 170, 190, 20}},
        {u"Static", u"Page", CHILD, 0, {200, 170, 100, 20}},
        {u"Static", u"Repeated", CHILD, 0, {300, 170, 100, 20}},
        {u"Static", u"Site", CHILD, 0, {400, 170, 100, 20}},
        {u"Static", u"Repeated", CHILD, 0, {500, 170, 100, 20}},
        {u"Static", u"Inner Links:", CHILD, 0, {5, 190, 190, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {200, 190, 100, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {300, 190, 100, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {400, 190, 100, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {500, 190, 100, 20}},
        {u"Static", u"Inner NOFOLLOW Links:", CHILD, 0, {5, 210, 190, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {200, 210, 100, 20}},
        {u"Static", u"", CELL, WS_EX_STATICEDGE, {300, 210, 100, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {400, 210, 100, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {500, 210, 100, 20}},
        {u"Static", u"Outer Links:", CHILD, 0, {5, 230, 190, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {200, 230, 100, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {400, 230, 100, 20}},
        {u"Static", u"Outer NOFOLLOW Links:", CHILD, 0, {5, 250, 190, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {200, 250, 100, 20}},
        {u"Static", u"0", CELL, WS_EX_STATICEDGE, {400, 250, 100, 20}},
        {u"Button", u"OK", CHILD | BS_DEFPUSHBUTTON, 0, {410, 280, 100, 30}},
        {u"Button", u"Stop", CHILD | BS_PUSHBUTTON, 0, {290, 280, 100, 30}},
    };
    const std::vector<WindowHandle> children = ChildWindows(window);
    ASSERT_EQ(children.size(), PROGRESS_CONTROL_COUNT);
    for (std::size_t index = 0; index < PROGRESS_CONTROL_COUNT; ++index) {
        SCOPED_TRACE("control " + std::to_string(index + 1));
        const WindowHandle control = children[index];
        EXPECT_EQ(control, dialog.Control(index));
        EXPECT_EQ(GetClassName(control), expected[index].className);
        EXPECT_EQ(GetWindowTextString(control), expected[index].text);
        EXPECT_EQ(GetWindowStyle(control), expected[index].style);
        EXPECT_EQ(GetWindowExStyle(control), expected[index].exStyle);
        EXPECT_EQ(test::PlacementOf(control), expected[index].placement);
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), static_cast<LResult>(test::UiFont()));
    }
    EXPECT_FALSE(IsWindowEnabled(dialog.OkButton()));
    EXPECT_TRUE(IsWindowEnabled(dialog.StopButton()));
    EXPECT_EQ(Finished(), 0);
}

TEST_F(ProgressDialogTest, SiteFiguresAndBars) {
    ASSERT_TRUE(progress.Show());
    progress.SetSiteTotal(57);
    progress.SetSitePosition(3);
    EXPECT_EQ(Cell(ProgressCell::SITE_COUNT), u"3 / 57");
    EXPECT_EQ(BarMaximum(ProgressBar::SITE), 57);
    EXPECT_EQ(BarPosition(ProgressBar::SITE), 3);

    progress.ShowAddress(u"www.example.test/a/b.html");
    EXPECT_EQ(Cell(ProgressCell::ADDRESS), u"www.example.test/a/b.html");

    progress.SetPageRange(200);
    progress.SetPagePosition(150);
    EXPECT_EQ(BarMaximum(ProgressBar::PAGE), 200);
    EXPECT_EQ(BarPosition(ProgressBar::PAGE), 150);
}

// A dialog opened again starts from its layout's texts: figures equal to those the last
// one showed reach it too.
TEST_F(ProgressDialogTest, AReopenedDialogShowsFiguresEqualToTheLastOnes) {
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(progress.Show());
        progress.SetSiteTotal(57);
        progress.SetSitePosition(3);
        progress.ShowAddress(u"www.example.test/a.html");
        progress.ShowAddress(u"www.example.test/a.html");
        EXPECT_EQ(Cell(ProgressCell::SITE_COUNT), u"3 / 57");
        EXPECT_EQ(Cell(ProgressCell::ADDRESS), u"www.example.test/a.html");
        EXPECT_EQ(BarMaximum(ProgressBar::SITE), 57);
        EXPECT_EQ(BarPosition(ProgressBar::SITE), 3);
        progress.Close();
    }
}

// The dialog hands its figures to the controls only when something reads or paints them;
// the clock stands still, so nothing here is painted by the throttle.
TEST_F(ProgressDialogTest, ReadsAndPicturesRightAfterAnUpdateSeeTheNewFigures) {
    ASSERT_TRUE(progress.Show());
    test::ProcessEvents();  // the window's first paints
    QWidget* window = WidgetOf(dialog.DialogWindow());
    const QImage opened = window->grab().toImage();

    progress.SetPageRange(200);
    progress.SetPagePosition(150);
    progress.CountOuterLink(7);
    test::ProcessEvents();
    auto* outerPage = qobject_cast<QLabel*>(WidgetOf(dialog.CellWindow(ProgressCell::OUTER_PAGE)));
    ASSERT_NE(outerPage, nullptr);
    EXPECT_EQ(outerPage->text(), QStringLiteral("7")) << "the event loop's paint brings them in";

    progress.SetPagePosition(50);
    progress.CountOuterLink(9);
    const QImage held = window->grab().toImage();
    EXPECT_NE(held, opened);
    EXPECT_EQ(Cell(ProgressCell::OUTER_PAGE), u"9");
    EXPECT_EQ(Cell(ProgressCell::PAGE_PERCENT), u"75 %");
    EXPECT_EQ(BarPosition(ProgressBar::PAGE), 50);
    EXPECT_EQ(BarMaximum(ProgressBar::PAGE), 200);
    test::ProcessEvents();
    EXPECT_EQ(window->grab().toImage(), held) << "the first picture showed the new figures";
}

TEST_F(ProgressDialogTest, ThrottledPaintsLeaveTheScreenShowingTheLatestFigures) {
    ASSERT_TRUE(progress.Show());
    test::ProcessEvents();
    QWidget* window = WidgetOf(dialog.DialogWindow());
    const auto onScreen = [&] { return test::ScreenImage(window); };
    const auto rendered = [&] { return test::RenderedImage(window); };

    progress.SetSiteTotal(40);
    progress.SetPageRange(300);
    for (std::uint32_t page = 1; page <= 3; ++page) {
        progress.SetSitePosition(page);
        for (std::uint32_t link = 1; link <= 30; ++link) {
            progress.SetPagePosition(link * 10);
            progress.CountInnerLink(link);
            if (link % 4 == 0) progress.CountOuterLink(link / 4);
        }
        time.Advance(RepaintThrottle::INTERVAL_MS);
        // Paints what changed since the last paint, this address included.
        progress.ShowAddress(u"www.example.test/page-" + std::u16string(1, u'0' + page));
        SCOPED_TRACE(page);
        EXPECT_EQ(onScreen(), rendered());
    }
    EXPECT_EQ(Cell(ProgressCell::SITE_COUNT), u"3 / 40");
}

TEST_F(ProgressDialogTest, PercentageFollowsThePageBarUpward) {
    progress.ResetFigures();
    ASSERT_TRUE(progress.Show());
    struct Step {
        std::uint32_t range;  // 0: keep the page range
        std::uint32_t position;
        std::u16string_view shown;
    };
    const Step steps[] = {
        {200, 2, u"1 %"}, {0, 4, u"2 %"}, {0, 199, u"99 %"},
        {50, 1, u"99 %"},  // a new page starts below the previous figure: it stays
        {0, 2, u"4 %"},
    };
    for (const Step& step : steps) {
        if (step.range != 0) {
            progress.SetPageRange(step.range);
        }
        progress.SetPagePosition(step.position);
        EXPECT_EQ(Cell(ProgressCell::PAGE_PERCENT), step.shown) << "position " << step.position;
    }
}

TEST_F(ProgressDialogTest, LinkCountsShowThePageValueAndTheSiteCount) {
    ASSERT_TRUE(progress.Show());
    progress.CountInnerLink(3);
    progress.CountInnerLink(3);
    EXPECT_EQ(Cell(ProgressCell::INNER_PAGE), u"3");
    EXPECT_EQ(Cell(ProgressCell::INNER_SITE), u"2");

    progress.SetInnerSiteCount(1);
    progress.CountInnerLink(1);
    progress.CountInnerLink(2);
    EXPECT_EQ(Cell(ProgressCell::INNER_SITE), u"3");

    progress.CountOuterNofollowLink(7);
    EXPECT_EQ(Cell(ProgressCell::OUTER_NOFOLLOW_PAGE), u"7");
    EXPECT_EQ(Cell(ProgressCell::OUTER_NOFOLLOW_SITE), u"1");

    progress.CountRepeatedInnerLink(4);
    progress.ClearInnerPageCells();
    for (ProgressCell cell :
         {ProgressCell::INNER_PAGE, ProgressCell::INNER_PAGE_REPEATED,
          ProgressCell::INNER_NOFOLLOW_PAGE, ProgressCell::INNER_NOFOLLOW_PAGE_REPEATED}) {
        EXPECT_EQ(Cell(cell), u"0");
    }
    EXPECT_EQ(Cell(ProgressCell::OUTER_NOFOLLOW_PAGE), u"7") << "outer rows keep theirs";
    EXPECT_EQ(Cell(ProgressCell::INNER_SITE_REPEATED), u"1");
}

TEST_F(ProgressDialogTest, EstimatedAndElapsedTimes) {
    progress.ResetFigures();
    ASSERT_TRUE(progress.Show());
    progress.SetSiteTotal(10);
    time.Advance(2000);
    progress.UpdateTimes();
    EXPECT_EQ(Cell(ProgressCell::ESTIMATED_TIME), u"0:00:20");
    EXPECT_EQ(Cell(ProgressCell::ELAPSED_TIME), u"0:00:02");

    time.Advance(3723456 - 2000);
    progress.UpdateTimes();
    EXPECT_EQ(Cell(ProgressCell::ELAPSED_TIME), u"1:02:03");
}

TEST_F(ProgressDialogTest, OkIsEnabledAtTheEndAndClosesTheDialogAndTellsTheSourcePanel) {
    ASSERT_TRUE(progress.Show());
    const WindowHandle window = dialog.DialogWindow();
    const WindowHandle ok = dialog.OkButton();
    test::Click(ok);
    EXPECT_TRUE(IsWindow(window)) << "a disabled OK does nothing";

    progress.EnableOk();
    EXPECT_TRUE(IsWindowEnabled(ok));
    test::Click(ok);
    test::ProcessEvents();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.DialogWindow(), 0u);
    EXPECT_EQ(Finished(), 1);
}

// Stop, Escape and a close request from the window manager ask the crawl to stop while it
// runs, and leave the dialog up; once the crawl is over, Escape and a close request act as OK.
TEST_F(ProgressDialogTest, StopEscapeAndCloseRequestsStopTheCrawlWhileItRunsAndActAsOkAfter) {
    int stops = 0;
    dialog.SetStopHandler([&stops] { ++stops; });
    const std::function<void(WindowHandle)> requests[] = {
        [&](WindowHandle) { test::Click(dialog.StopButton()); },
        [](WindowHandle window) {
            QTest::keyClick(WidgetOf(window)->focusWidget(), Qt::Key_Escape);
        },
        [](WindowHandle window) { WidgetOf(window)->close(); },
    };
    for (std::size_t index = 0; index < std::size(requests); ++index) {
        SCOPED_TRACE("request " + std::to_string(index));
        const int finishedBefore = Finished();
        ASSERT_TRUE(progress.Show());
        const WindowHandle window = dialog.DialogWindow();
        requests[index](window);
        test::ProcessEvents();
        EXPECT_EQ(stops, static_cast<int>(index) + 1);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_FALSE(IsWindowEnabled(dialog.StopButton())) << "pressed once is enough";
        EXPECT_EQ(Finished(), finishedBefore);

        progress.EnableOk();
        EXPECT_TRUE(IsWindowEnabled(dialog.OkButton()));
        EXPECT_EQ(WidgetOf(window)->focusWidget(), WidgetOf(dialog.OkButton()));
        if (index > 0) {
            requests[index](window);
            test::ProcessEvents();
            EXPECT_FALSE(IsWindow(window));
            EXPECT_EQ(stops, static_cast<int>(index) + 1);
        } else {
            test::Click(dialog.OkButton());
        }
        EXPECT_EQ(Finished(), finishedBefore + 1);
    }
}

TEST_F(ProgressDialogTest, AnEarlyEndClosesTheDialogAndTellsTheSourcePanel) {
    progress.Close();
    EXPECT_EQ(Finished(), 1) << "also when nothing was shown";

    ASSERT_TRUE(progress.Show());
    const WindowHandle first = dialog.DialogWindow();
    progress.CountOuterLink(5);
    progress.Close();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Finished(), 2);

    // The next crawl's dialog starts afresh.
    ASSERT_TRUE(progress.Show());
    EXPECT_NE(dialog.DialogWindow(), first);
    EXPECT_EQ(Cell(ProgressCell::OUTER_PAGE), u"0");
    EXPECT_EQ(Cell(ProgressCell::SITE_COUNT), u"");
    EXPECT_FALSE(IsWindowEnabled(dialog.OkButton()));
}

// A number cell keeps the number and writes its text only when the controls are read or
// painted; reads, the widget and pictures must match the text written directly.
TEST_F(ProgressDialogTest, HeldNumbersShowExactlyTheTextsWrittenForThem) {
    ASSERT_TRUE(progress.Show());
    test::ProcessEvents();
    ProgressView& view = dialog;
    QWidget* window = WidgetOf(dialog.DialogWindow());
    constexpr ProgressCell CELL = ProgressCell::OUTER_SITE;
    auto* label = qobject_cast<QLabel*>(WidgetOf(dialog.CellWindow(CELL)));
    ASSERT_NE(label, nullptr);
    const auto picture = [&] { return window->grab().toImage(); };
    // The read first: it alone must bring the text in; the label takes it when painted.
    const auto expectShown = [&](std::u16string_view text) {
        EXPECT_EQ(Cell(CELL), text);
        (void)picture();
        EXPECT_EQ(label->text(), QString::fromStdU16String(std::u16string(text)));
    };

    const struct {
        std::uint32_t value;
        std::u16string_view text;
    } numbers[] = {{0, u"0"},   {9, u"9"},     {10, u"10"},
                   {99, u"99"}, {100, u"100"}, {4294967295, u"4294967295"}};
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.value);
        view.SetCellText(CELL, u"-");
        (void)picture();
        view.ProgressView::SetCellNumber(CELL, number.value);  // written as text at once
        const QImage written = picture();
        expectShown(number.text);

        view.SetCellText(CELL, u"-");
        (void)picture();
        view.SetCellNumber(CELL, number.value);
        EXPECT_EQ(picture(), written);
        expectShown(number.text);
    }

    // Numbers and texts by turns, equal ones and different ones; an empty figure: nothing
    // reads the cell before the next update.
    using Update = std::variant<std::uint32_t, std::u16string_view>;
    const struct {
        Update update;
        std::u16string_view shown;
    } steps[] = {
        {Update{5u}, u"5"},           {Update{u"5"}, u"5"}, {Update{5u}, u"5"},
        {Update{u"12 %"}, u"12 %"},   {Update{12u}, u"12"}, {Update{u"0"}, u"0"},
        {Update{0u}, u"0"},           {Update{7u}, {}},     {Update{u"7"}, u"7"},
        {Update{u"x"}, {}},           {Update{7u}, u"7"},   {Update{8u}, {}},
        {Update{u"9"}, {}},           {Update{9u}, u"9"},   {Update{3u}, {}},
        {Update{u"3 / 4"}, u"3 / 4"},
    };
    for (std::size_t index = 0; index < std::size(steps); ++index) {
        SCOPED_TRACE(index);
        if (const auto* value = std::get_if<std::uint32_t>(&steps[index].update)) {
            view.SetCellNumber(CELL, *value);
        } else {
            view.SetCellText(CELL, std::get<std::u16string_view>(steps[index].update));
        }
        if (!steps[index].shown.empty()) expectShown(steps[index].shown);
    }
}

// A time cell keeps the duration and writes its text only when the controls are read or
// painted; reads and the widget must match the text written directly, whatever the cell
// held before.
TEST_F(ProgressDialogTest, HeldDurationsShowExactlyTheTextsWrittenForThem) {
    ASSERT_TRUE(progress.Show());
    test::ProcessEvents();
    ProgressView& view = dialog;
    QWidget* window = WidgetOf(dialog.DialogWindow());
    constexpr ProgressCell CELL = ProgressCell::ELAPSED_TIME;
    auto* label = qobject_cast<QLabel*>(WidgetOf(dialog.CellWindow(CELL)));
    ASSERT_NE(label, nullptr);

    using Update = std::variant<std::uint64_t, std::uint32_t, std::u16string_view>;
    const Update updates[] = {
        Update{std::uint64_t{0}},
        Update{std::uint64_t{0}},
        Update{u"0:00:00"},
        Update{std::uint64_t{0}},
        Update{std::uint64_t{1}},
        Update{std::uint32_t{1}},
        Update{std::uint64_t{1}},
        Update{std::uint64_t{86'399'999}},
        Update{std::uint64_t{754'321}},
        Update{u"x"},
        Update{std::uint64_t{754'321}},
        Update{std::uint64_t{8'640'000'000'000}},
        Update{std::uint64_t{18'446'744'073'709'551'615u}},
    };
    for (std::size_t index = 0; index < std::size(updates); ++index) {
        SCOPED_TRACE(index);
        std::u16string shown;
        if (const auto* duration = std::get_if<std::uint64_t>(&updates[index])) {
            view.SetCellDuration(CELL, *duration);
            shown = FormatDuration(*duration);
        } else if (const auto* number = std::get_if<std::uint32_t>(&updates[index])) {
            view.SetCellNumber(CELL, *number);
            shown = CellText().Number(*number).View();
        } else {
            shown = std::get<std::u16string_view>(updates[index]);
            view.SetCellText(CELL, shown);
        }
        // The read first: it alone must bring the text in; the label takes it when painted.
        EXPECT_EQ(Cell(CELL), shown);
        (void)window->grab();
        EXPECT_EQ(label->text(), QString::fromStdU16String(shown));
    }
}

// A page step keeps the bar's position and the percentage together and writes the
// percentage's text only when the controls are read or painted; reads, the widgets and
// pictures must match those of the bar position and the cell text written one by one.
TEST_F(ProgressDialogTest, PageStepsShowWhatTheBarAndCellCallsShow) {
    // A cell text written before a step (empty: none), then the step.
    const struct {
        std::u16string_view textBefore;
        std::uint32_t position;
        std::optional<std::uint8_t> percent;
        std::u16string_view shown;
    } steps[] = {
        {{}, 3, 1, u"1 %"},       {{}, 3, 1, u"1 %"},         {{}, 6, std::nullopt, u"1 %"},
        {u"1 %", 9, 1, u"1 %"},   {u"x", 9, 1, u"1 %"},       {u"3 %", 12, std::nullopt, u"3 %"},
        {{}, 150, 50, u"50 %"},   {{}, 0, 0, u"0 %"},         {{}, 299, 99, u"99 %"},
        {{}, 300, 100, u"100 %"}, {u"-", 300, 255, u"255 %"},
    };
    ProgressView& view = dialog;
    // The pictures after each step, one by one first and then at once, each from a dialog
    // just opened.
    std::vector<QImage> written;
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "at once" : "one by one");
        ASSERT_TRUE(progress.Show());
        test::ProcessEvents();
        view.SetBarRange(ProgressBar::PAGE, 300);
        QWidget* window = WidgetOf(dialog.DialogWindow());
        auto* label =
            qobject_cast<QLabel*>(WidgetOf(dialog.CellWindow(ProgressCell::PAGE_PERCENT)));
        ASSERT_NE(label, nullptr);
        for (std::size_t index = 0; index < std::size(steps); ++index) {
            SCOPED_TRACE(index);
            const auto& step = steps[index];
            if (!step.textBefore.empty()) {
                view.SetCellText(ProgressCell::PAGE_PERCENT, step.textBefore);
            }
            if (atOnce) {
                view.SetPageStep(step.position, step.percent);
            } else {
                view.ProgressView::SetPageStep(step.position, step.percent);
            }
            // The reads first: they alone must bring the values in.
            EXPECT_EQ(BarPosition(ProgressBar::PAGE), step.position);
            EXPECT_EQ(Cell(ProgressCell::PAGE_PERCENT), step.shown);
            const QImage picture = window->grab().toImage();
            EXPECT_EQ(label->text(), QString::fromStdU16String(std::u16string(step.shown)));
            if (atOnce) {
                EXPECT_EQ(picture, written[index]);
            } else {
                written.push_back(picture);
            }
        }
        progress.Close();
    }
}

TEST_F(ProgressDialogTest, PicturesDuringAndAfterACrawl) {
    progress.ResetFigures();
    ASSERT_TRUE(progress.Show());
    progress.SetSiteTotal(1284);
    progress.SetSitePosition(517);
    progress.ShowAddress(u"www.example.test/catalogue/garden/tools/page-517.html");
    progress.SetPageRange(48000);
    progress.SetPagePosition(27500);
    for (std::uint32_t link = 1; link <= 42; ++link) {
        progress.CountInnerLink(link);
    }
    progress.CountRepeatedInnerLink(17);
    progress.CountInnerNofollowLink(2);
    progress.CountOuterLink(6);
    progress.CountOuterNofollowLink(1);
    time.Advance(754321);
    progress.UpdateTimes();
    test::SaveScreenshot(dialog.DialogWindow(), "progress_during_crawl");

    progress.SetSitePosition(1284);
    progress.SetPagePosition(48000);
    progress.UpdateTimes();
    progress.EnableOk();
    test::SaveScreenshot(dialog.DialogWindow(), "progress_after_crawl");
    EXPECT_TRUE(IsWindowEnabled(dialog.OkButton()));
}

}  // namespace
}  // namespace bw
