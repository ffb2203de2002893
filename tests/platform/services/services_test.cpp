#include <gtest/gtest.h>

#include "platform/services/clock.h"
#include "platform/services/fake_time.h"
#include "platform/services/sleep.h"

namespace bw {
namespace {

TEST(ClockTest, SystemClockIsMonotonic) {
    const std::uint64_t first = ClockMilliseconds();
    const std::uint64_t second = ClockMilliseconds();
    EXPECT_LE(first, second);
}

// The coarse reading is the same clock, at most a system tick behind the precise one.
TEST(ClockTest, CoarseClockTrailsThePreciseOneByATickAtMost) {
    const std::uint64_t coarse = CoarseClockMilliseconds();
    const std::uint64_t precise = ClockMilliseconds();
    EXPECT_LE(coarse, precise);
    EXPECT_LE(precise - coarse, 100u);
    EXPECT_LE(coarse, CoarseClockMilliseconds());
}

TEST(ClockTest, OverridesNestAndRestore) {
    const std::uint64_t before = ClockMilliseconds();
    {
        ScopedClockOverride outer([] { return std::uint64_t{5}; });
        EXPECT_EQ(ClockMilliseconds(), 5u);
        EXPECT_EQ(CoarseClockMilliseconds(), 5u);
        {
            ScopedClockOverride inner([] { return std::uint64_t{7}; });
            EXPECT_EQ(ClockMilliseconds(), 7u);
            EXPECT_EQ(CoarseClockMilliseconds(), 7u);
        }
        EXPECT_EQ(ClockMilliseconds(), 5u);
    }
    EXPECT_GE(ClockMilliseconds(), before);
}

TEST(FakeTimeTest, SleepAdvancesTheClockWithoutWaiting) {
    test::FakeTime time(100);
    SleepMilliseconds(60'000);
    SleepMilliseconds(250);
    EXPECT_EQ(ClockMilliseconds(), 100u + 60'000u + 250u);
    EXPECT_EQ(time.sleeps, (std::vector<std::uint32_t>{60'000, 250}));
}

TEST(SleepTest, SystemSleepWaitsAtLeastTheTimeAsked) {
    const std::uint64_t start = ClockMilliseconds();
    SleepMilliseconds(2);
    EXPECT_GE(ClockMilliseconds() - start, 2u);
}

}  // namespace
}  // namespace bw
