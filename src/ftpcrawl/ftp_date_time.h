#pragma once

#include <compare>
#include <cstdint>
#include <string_view>

namespace bw {

// A calendar date (proleptic Gregorian) and a time of day, as a listing gives them.
struct FtpDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const FtpDateTime&) const = default;
};

// Days in month (1..12) of year; 0 for another month.
[[nodiscard]] int DaysInMonth(int year, int month);

// True when the date exists in the years 1..9999 and the time of day is 00:00:00..23:59:59
// (listings never give a leap second).
[[nodiscard]] bool IsValidFtpDateTime(const FtpDateTime& value);

// Seconds since 1970-01-01 of a valid value read as UTC (negative before 1970).
[[nodiscard]] std::int64_t SecondsSince1970(const FtpDateTime& value);

// The UTC date and time of seconds since 1970-01-01.
[[nodiscard]] FtpDateTime FtpDateTimeOfSeconds(std::int64_t seconds);

// The month (1..12) of an English three-letter month name ("Jan", any letter case); 0 for none.
[[nodiscard]] int MonthOfName(std::string_view name);

}  // namespace bw
