#include "platform/internet/http_date.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct DateCase {
    std::string text;
    bool ok;
    HttpDate date;  // year, month, day of week, day, hour, minute, second
};

TEST(ParseHttpDateTest, Table) {
    const DateCase cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, {1994, 11, 0, 6, 8, 49, 37, 0}},
        {"Sun, 06 Nov 1994 08:49:37", false, {1994, 11, 0, 6, 8, 49, 0, 0}},
        {"Sun, 06 Nov 1994 08:49:37 ", false, {1994, 11, 0, 6, 8, 49, 37, 0}},
        {"Sun, 06 Nov 1994 08:49:37 X", true, {1994, 11, 0, 6, 8, 49, 37, 0}},
        {"Sun, 6 Nov 1994 08:49:37 GMT", true, {1994, 11, 0, 6, 8, 49, 37, 0}},
        {"Thu,   6 Jun 2024 10:00:00 GMT", true, {2024, 6, 4, 6, 10, 0, 0, 0}},
        {"Sunday, 06-Nov-94 08:49:37 GMT", false, {}},
        {"Sun Nov 6 08:49:37 1994", false, {}},
        {"Sun, 06 nov 1994 08:49:37 GMT", true, {1994, 0, 0, 6, 8, 49, 37, 0}},
        {"Xyz, 06 Nov 1994 08:49:37 GMT", true, {1994, 11, 0, 6, 8, 49, 37, 0}},
        {"Sat, 006 Nov 1994 08:49:37 GMT", false, {0, 0, 6, 0, 0, 0, 0, 0}},
        {"Sat, 06 Nov 19945 08:49:37 GMT", false, {0, 11, 6, 6, 0, 0, 0, 0}},
        {"Fri,\r\n", true, {0, 0, 5, 0, 0, 0, 0, 0}},
        {"Wed, 06 Nov 1994 08:49:37 GMT\r\nrest", true, {1994, 11, 3, 6, 8, 49, 37, 0}},
        {"Mon, 06 Nov 1994 008:49:37 GMT", false, {1994, 11, 1, 6, 0, 0, 0, 0}},
        {"Tue, 45 Nov 1994 08:49:37 GMT", true, {1994, 11, 2, 45, 8, 49, 37, 0}},
        {"", false, {}},
    };
    for (const DateCase& c : cases) {
        HttpDate date{};
        EXPECT_EQ(ParseHttpDate(c.text, date), c.ok) << c.text;
        EXPECT_EQ(date.wYear, c.date.wYear) << c.text;
        EXPECT_EQ(date.wMonth, c.date.wMonth) << c.text;
        EXPECT_EQ(date.wDayOfWeek, c.date.wDayOfWeek) << c.text;
        EXPECT_EQ(date.wDay, c.date.wDay) << c.text;
        EXPECT_EQ(date.wHour, c.date.wHour) << c.text;
        EXPECT_EQ(date.wMinute, c.date.wMinute) << c.text;
        EXPECT_EQ(date.wSecond, c.date.wSecond) << c.text;
        EXPECT_EQ(date.wMilliseconds, 0) << c.text;
    }
}

TEST(ParseHttpDateTest, TokenLongerThanSevenCharactersFails) {
    HttpDate date{};
    EXPECT_FALSE(ParseHttpDate("Sun, 06 Nov 12345678", date));
}

TEST(IsCalendarDateTest, Table) {
    struct Case {
        std::uint16_t year, month, day;
        bool real;
    };
    const Case cases[] = {
        {1994, 11, 6, true},   {1994, 0, 6, false},  {1994, 13, 1, false},  {1994, 11, 0, false},
        {1994, 11, 31, false}, {1994, 12, 31, true}, {2024, 2, 29, true},   {2023, 2, 29, false},
        {2000, 2, 29, true},   {1900, 2, 29, false}, {0, 1, 1, false},      {9999, 12, 31, true},
        {10000, 1, 1, false},  {1994, 4, 31, false}, {1994, 11, 45, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.real)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// The dates a crawl would keep: parsed and real. A lower-case month and a bare day name parse,
// but name no real date, so such a page keeps no date.
TEST(IsCalendarDateTest, ImpossibleParsedDatesAreNotKept) {
    const std::pair<std::string, bool> cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true},
        {"Sun, 06 nov 1994 08:49:37 GMT", false},
        {"Sun,\r\n", false},
        {"Tue, 45 Nov 1994 08:49:37 GMT", false},
    };
    for (const auto& [text, kept] : cases) {
        HttpDate date{};
        const bool parsed = ParseHttpDate(text, date);
        EXPECT_TRUE(parsed) << text;
        EXPECT_EQ(parsed && IsCalendarDate(date.wYear, date.wMonth, date.wDay), kept) << text;
    }
}

}  // namespace
}  // namespace bw
