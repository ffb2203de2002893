#include "platform/files/file_time.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct DateCase {
    std::int64_t seconds;  // since 1970-01-01 UTC
    int year, month, day;
};

TEST(FileTimeTest, UtcDateOfPosixTimes) {
    const std::vector<DateCase> cases = {
        {-SECONDS_1601_TO_1970, 1601, 1, 1}, {-1, 1969, 12, 31}, {0, 1970, 1, 1},
        {951'782'400, 2000, 2, 29},   // a leap day of a century divisible by 400
        {951'868'799, 2000, 2, 29},   // its last second
        {1'709'998'200, 2024, 3, 9},  // 00:30 on 10 March in Tokyo
        {4'107'542'400, 2100, 3, 1},  // 2100 has no 29 February
        {4'102'444'799, 2099, 12, 31},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        const UtcDate date = UtcDateOfFileTime(FileTimeOf(c.seconds, 999'999'999));
        EXPECT_EQ(date.year, c.year);
        EXPECT_EQ(date.month, c.month);
        EXPECT_EQ(date.day, c.day);
    }
}

TEST(FileTimeTest, FileTimeCountsHundredsOfNanosecondsSince1601) {
    EXPECT_EQ(FileTimeOf(0, 0), 116'444'736'000'000'000u);
    EXPECT_EQ(FileTimeOf(0, 150), 116'444'736'000'000'001u);
    EXPECT_EQ(FileTimeOf(-SECONDS_1601_TO_1970, 0), 0u);
    EXPECT_EQ(FileTimeOf(-SECONDS_1601_TO_1970 - 1, 0), 0u);
}

}  // namespace
}  // namespace bw
