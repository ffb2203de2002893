#include "cli/progress_line.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/fake_time.h"

namespace bw {
namespace {

class ProgressLineTest : public ::testing::Test {
  protected:
    ProgressLine Line(ProgressStyle style) {
        return ProgressLine(style, [this](std::string_view bytes) { writes.emplace_back(bytes); });
    }
    // Page `done` read `milliseconds` after the one before, as the progress figures report it:
    // the times, then the position.
    void Page(ProgressLine& line, std::uint32_t done, std::uint64_t milliseconds) {
        time.Advance(milliseconds);
        line.SetCellDuration(ProgressCell::ESTIMATED_TIME, 60'000);
        line.SetCellDuration(ProgressCell::ELAPSED_TIME, 0);  // the line keeps its own
        line.SetBarPosition(ProgressBar::SITE, done);
    }

    test::FakeTime time;
    std::vector<std::string> writes;
};

TEST_F(ProgressLineTest, ShowsPagesRateAndTimes) {
    ProgressLine line = Line(ProgressStyle::PLAIN);
    ASSERT_TRUE(line.CreateDialog());
    line.SetBarRange(ProgressBar::SITE, 480);
    time.Advance(3'000);
    line.SetCellDuration(ProgressCell::ESTIMATED_TIME, 3'723'456);
    line.SetBarPosition(ProgressBar::SITE, 120);
    EXPECT_EQ(line.Text(), "120 of 480 pages, 40.0 pages/s, elapsed 0:00:03, estimated 1:02:03");
}

TEST_F(ProgressLineTest, LiveLineIsRewrittenInPlaceAtMostFiveTimesASecondAndClearedAtTheEnd) {
    ProgressLine line = Line(ProgressStyle::LIVE);
    ASSERT_TRUE(line.CreateDialog());
    line.SetBarRange(ProgressBar::SITE, 10);
    Page(line, 1, 100);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "\r1 of 10 pages, 10.0 pages/s, elapsed 0:00:00, estimated 0:01:00\x1b[K");
    Page(line, 2, ProgressLine::LIVE_INTERVAL_MS - 1);
    EXPECT_EQ(writes.size(), 1u);
    Page(line, 3, 1);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_TRUE(writes[1].starts_with("\r3 of 10 pages, 10.0 pages/s")) << writes[1];
    line.DestroyDialog();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[2], "\r\x1b[K");
}

TEST_F(ProgressLineTest, PlainLinesComeSecondsApartAndNeedNoClearing) {
    ProgressLine line = Line(ProgressStyle::PLAIN);
    ASSERT_TRUE(line.CreateDialog());
    line.SetBarRange(ProgressBar::SITE, 1000);
    for (std::uint32_t page = 1; page <= 120; ++page) Page(line, page, 100);
    // At the first figures, then after 5 s and 10 s of the 12 s.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], "1 of 1000 pages, 10.0 pages/s, elapsed 0:00:00, estimated 0:01:00\n");
    EXPECT_TRUE(writes[1].starts_with("51 of 1000 pages")) << writes[1];
    EXPECT_TRUE(writes[2].starts_with("101 of 1000 pages")) << writes[2];
    line.DestroyDialog();
    EXPECT_EQ(writes.size(), 3u);
}

}  // namespace
}  // namespace bw
