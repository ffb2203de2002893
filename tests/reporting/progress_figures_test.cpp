#include "reporting/progress_figures.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/fake_time.h"
#include "recording_progress_view.h"
#include "reporting/format_duration.h"

namespace bw {
namespace {

using Cell = ProgressCell;

class ProgressFiguresTest : public ::testing::Test {
  protected:
    ProgressFiguresTest() {
        figures.AttachView(&view);
        figures.SetCrawlFinishedHandler([this] { ++finishedCount; });
    }

    test::FakeTime time;
    test::RecordingProgressView view;
    ProgressFigures figures;
    int finishedCount = 0;
};

TEST_F(ProgressFiguresTest, ShowStartsWithZeroCellsAndOkDisabled) {
    ASSERT_TRUE(figures.Show());
    EXPECT_TRUE(view.exists);
    EXPECT_FALSE(view.okEnabled);
    for (Cell cell : {Cell::INNER_SITE_REPEATED, Cell::INNER_NOFOLLOW_SITE,
                      Cell::INNER_NOFOLLOW_SITE_REPEATED, Cell::OUTER_PAGE, Cell::OUTER_SITE,
                      Cell::OUTER_NOFOLLOW_PAGE, Cell::OUTER_NOFOLLOW_SITE}) {
        EXPECT_EQ(view.Cell(cell), u"0") << static_cast<int>(cell);
    }
    for (Cell cell : {Cell::SITE_COUNT, Cell::ADDRESS, Cell::PAGE_PERCENT, Cell::ESTIMATED_TIME,
                      Cell::ELAPSED_TIME, Cell::INNER_PAGE, Cell::INNER_SITE}) {
        EXPECT_EQ(view.Cell(cell), u"") << static_cast<int>(cell);
    }
}

TEST_F(ProgressFiguresTest, SiteTextAndBar) {
    ASSERT_TRUE(figures.Show());
    figures.SetSiteTotal(57);
    figures.SetSitePosition(3);
    EXPECT_EQ(view.Cell(Cell::SITE_COUNT), u"3 / 57");
    EXPECT_EQ(view.bars[0].range, 57u);
    EXPECT_EQ(view.bars[0].position, 3u);
    figures.ShowAddress(u"host/a.html");
    EXPECT_EQ(view.Cell(Cell::ADDRESS), u"host/a.html");
}

TEST_F(ProgressFiguresTest, SiteTextShowsBothNumbersInFull) {
    struct Case {
        std::uint32_t position;
        std::uint32_t total;
        std::u16string_view shown;
    };
    const Case cases[] = {
        {0, 0, u"0 / 0"},
        {9, 10, u"9 / 10"},
        {100, 1000, u"100 / 1000"},
        {4294967295u, 4294967295u, u"4294967295 / 4294967295"},
    };
    ASSERT_TRUE(figures.Show());
    for (const Case& c : cases) {
        figures.SetSiteTotal(c.total);
        figures.SetSitePosition(c.position);
        EXPECT_EQ(view.Cell(Cell::SITE_COUNT), c.shown);
    }
}

TEST_F(ProgressFiguresTest, PercentageFollowsTheBarUpward) {
    struct Step {
        std::uint32_t range;  // 0: keep the range
        std::uint32_t position;
        std::u16string_view shown;
    };
    const Step steps[] = {
        {200, 2, u"1 %"},   {0, 4, u"2 %"},
        {0, 199, u"99 %"},  {50, 1, u"99 %"},  // 2 % is below the previous 99 %
        {0, 2, u"4 %"},     {0, 0, u"4 %"},
        {100, 29, u"29 %"}, {0, 58, u"58 %"},   // exact: no floating-point shortfall to 28 or 57
        {0, 0, u"58 %"},    {0, 300, u"44 %"},  // only the low 8 bits of 300 count
    };
    ASSERT_TRUE(figures.Show());
    for (const Step& step : steps) {
        if (step.range != 0) {
            figures.SetPageRange(step.range);
        }
        figures.SetPagePosition(step.position);
        EXPECT_EQ(view.Cell(Cell::PAGE_PERCENT), step.shown) << step.position;
        EXPECT_EQ(view.bars[1].position, step.position);
    }
}

TEST_F(ProgressFiguresTest, ZeroPageTotalNeverWritesAPercentage) {
    ASSERT_TRUE(figures.Show());
    figures.SetPageRange(0);
    figures.SetPagePosition(10);
    EXPECT_EQ(figures.LastPercent(), 0);
    EXPECT_EQ(view.Cell(Cell::PAGE_PERCENT), u"");
}

// Steps that no view shows keep only the position; the percentage read afterwards, and the
// next shown step's comparison with it, must be what keeping it at every step gives.
TEST_F(ProgressFiguresTest, PercentageOfUnshownStepsIsCurrentWhenRead) {
    ASSERT_TRUE(figures.Show());
    figures.AttachView(nullptr);
    figures.SetPageRange(200);
    const std::pair<std::uint32_t, std::uint8_t> steps[] = {{2, 1}, {199, 99}, {58, 29}};
    for (const auto& [position, percent] : steps) {
        figures.SetPagePosition(position);
        EXPECT_EQ(figures.LastPercent(), percent) << position;
    }
    figures.SetPageRange(100);
    EXPECT_EQ(figures.LastPercent(), 29) << "58 of the total it was set under, 200";
    figures.SetPagePosition(300);
    EXPECT_EQ(figures.LastPercent(), 44) << "only the low 8 bits of 300 count";
    figures.SetPageRange(0);
    EXPECT_EQ(figures.LastPercent(), 44);
    figures.SetPagePosition(10);
    EXPECT_EQ(figures.LastPercent(), 0);

    figures.SetPageRange(100);
    figures.SetPagePosition(90);
    figures.AttachView(&view);
    figures.SetPagePosition(50);
    EXPECT_EQ(view.Cell(Cell::PAGE_PERCENT), u"") << "50 % is below the unshown 90 %";
    EXPECT_EQ(view.bars[1].position, 50u);
    figures.SetPagePosition(51);
    EXPECT_EQ(view.Cell(Cell::PAGE_PERCENT), u"51 %");
}

TEST_F(ProgressFiguresTest, LinkCounts) {
    ASSERT_TRUE(figures.Show());
    figures.CountInnerLink(3);
    figures.CountInnerLink(3);
    EXPECT_EQ(view.Cell(Cell::INNER_PAGE), u"3");
    EXPECT_EQ(view.Cell(Cell::INNER_SITE), u"2");

    ASSERT_TRUE(figures.Show());
    figures.SetInnerSiteCount(1);
    figures.CountInnerLink(3);
    figures.CountInnerLink(3);
    EXPECT_EQ(view.Cell(Cell::INNER_SITE), u"3");

    figures.CountRepeatedInnerLink(1);
    figures.CountInnerNofollowLink(4);
    figures.CountRepeatedInnerNofollowLink(5);
    figures.CountOuterLink(6);
    figures.CountOuterLink(7);
    figures.CountOuterNofollowLink(8);
    const std::pair<Cell, std::u16string_view> expected[] = {
        {Cell::INNER_PAGE_REPEATED, u"1"},
        {Cell::INNER_SITE_REPEATED, u"1"},
        {Cell::INNER_NOFOLLOW_PAGE, u"4"},
        {Cell::INNER_NOFOLLOW_SITE, u"1"},
        {Cell::INNER_NOFOLLOW_PAGE_REPEATED, u"5"},
        {Cell::INNER_NOFOLLOW_SITE_REPEATED, u"1"},
        {Cell::OUTER_PAGE, u"7"},
        {Cell::OUTER_SITE, u"2"},
        {Cell::OUTER_NOFOLLOW_PAGE, u"8"},
        {Cell::OUTER_NOFOLLOW_SITE, u"1"},
    };
    for (const auto& [cell, text] : expected) {
        EXPECT_EQ(view.Cell(cell), text) << static_cast<int>(cell);
    }

    figures.ClearInnerPageCells();
    for (Cell cell : {Cell::INNER_PAGE, Cell::INNER_PAGE_REPEATED, Cell::INNER_NOFOLLOW_PAGE,
                      Cell::INNER_NOFOLLOW_PAGE_REPEATED}) {
        EXPECT_EQ(view.Cell(cell), u"0");
    }
    EXPECT_EQ(view.Cell(Cell::OUTER_PAGE), u"7");
    EXPECT_EQ(view.Cell(Cell::INNER_SITE), u"3");
}

// However far the last page's scan came, and with no page at all, the page bar ends full.
TEST_F(ProgressFiguresTest, ThePageBarEndsFullWhenOkIsEnabled) {
    const std::uint32_t totals[] = {200, 0};
    for (std::uint32_t total : totals) {
        ASSERT_TRUE(figures.Show());
        figures.SetPageRange(total);
        figures.SetPagePosition(total / 3);
        figures.EnableOk();
        const auto& bar = view.bars[static_cast<std::size_t>(ProgressBar::PAGE)];
        EXPECT_GT(bar.range, 0u) << total;
        EXPECT_EQ(bar.position, bar.range) << total;
        EXPECT_EQ(view.Cell(Cell::PAGE_PERCENT), u"100 %") << total;
        figures.Close();
    }
}

// Between pages the elapsed time still moves.
TEST_F(ProgressFiguresTest, ElapsedTimeIsShownBetweenPagesToo) {
    ASSERT_TRUE(figures.Show());
    time.Advance(61'000);
    figures.UpdateElapsedTime();
    EXPECT_EQ(view.Cell(Cell::ELAPSED_TIME), u"0:01:01");
}

TEST_F(ProgressFiguresTest, EstimatedAndElapsedTimes) {
    ASSERT_TRUE(figures.Show());
    figures.SetSiteTotal(10);
    time.Advance(2000);  // the first page takes two seconds
    figures.UpdateTimes();
    EXPECT_EQ(view.Cell(Cell::ESTIMATED_TIME), u"0:00:20");
    EXPECT_EQ(view.Cell(Cell::ELAPSED_TIME), u"0:00:02");

    figures.SetSitePosition(1);
    time.Advance(4000);  // mean of 2 s and 4 s
    figures.UpdateTimes();
    EXPECT_DOUBLE_EQ(figures.AveragePageTime(), 3000.0);
    EXPECT_EQ(view.Cell(Cell::ESTIMATED_TIME), u"0:00:30");
    EXPECT_EQ(view.Cell(Cell::ELAPSED_TIME), u"0:00:06");
}

TEST_F(ProgressFiguresTest, EveryShowStartsFromResetFigures) {
    ASSERT_TRUE(figures.Show());
    figures.SetSiteTotal(40);
    figures.SetSitePosition(20);
    figures.SetPageRange(10);
    figures.SetPagePosition(9);
    time.Advance(50'000);
    figures.UpdateTimes();
    figures.CountOuterLink(1);
    figures.Close();

    ASSERT_TRUE(figures.Show());
    EXPECT_EQ(figures.SiteTotal(), 0u);
    EXPECT_EQ(figures.SitePosition(), 0u);
    EXPECT_EQ(figures.LastPercent(), 0);
    EXPECT_EQ(figures.AveragePageTime(), 0.0);
    figures.SetSiteTotal(10);
    time.Advance(2000);
    figures.UpdateTimes();
    EXPECT_EQ(view.Cell(Cell::ESTIMATED_TIME), u"0:00:20");
    figures.CountOuterLink(1);
    EXPECT_EQ(view.Cell(Cell::OUTER_SITE), u"1");
}

TEST_F(ProgressFiguresTest, CloseDestroysTheDialogAndReportsTheEnd) {
    figures.Close();  // never shown: nothing destroyed, the end still reported
    EXPECT_EQ(view.destroyCount, 0);
    EXPECT_EQ(finishedCount, 1);

    ASSERT_TRUE(figures.Show());
    figures.EnableOk();
    EXPECT_TRUE(view.okEnabled);
    EXPECT_TRUE(figures.IsOkEnabled());
    figures.Close();
    EXPECT_FALSE(view.exists);
    EXPECT_FALSE(figures.IsShown());
    EXPECT_EQ(finishedCount, 2);
}

TEST_F(ProgressFiguresTest, FailedShowLeavesNothingToWriteTo) {
    view.creatable = false;
    EXPECT_FALSE(figures.Show());
    EXPECT_FALSE(figures.IsShown());
    figures.SetSiteTotal(5);
    EXPECT_EQ(view.Cell(Cell::SITE_COUNT), u"");
    EXPECT_EQ(figures.SiteTotal(), 5u);
}

TEST(FormatDurationTest, Examples) {
    const std::pair<std::uint64_t, std::u16string_view> cases[] = {
        {0, u"0:00:00"},           {999, u"0:00:00"},         {3'723'456, u"1:02:03"},
        {90'061'001, u"25:01:01"}, {86'399'999, u"23:59:59"}, {100ull * 86'400'000, u"2400:00:00"},
    };
    for (const auto& [milliseconds, text] : cases) {
        EXPECT_EQ(FormatDuration(milliseconds), text) << milliseconds;
    }
}

}  // namespace
}  // namespace bw
