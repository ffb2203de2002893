#include "ftpcrawl/ftp_date_time.h"

#include <chrono>

#include "ftpcrawl/listing_fields.h"

namespace bw {
namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

int DaysInMonth(int year, int month) {
    constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

bool IsValidFtpDateTime(const FtpDateTime& value) {
    return value.year >= 1 && value.year <= 9999 && value.day >= 1 &&
           value.day <= DaysInMonth(value.year, value.month) && value.hour >= 0 &&
           value.hour <= 23 && value.minute >= 0 && value.minute <= 59 && value.second >= 0 &&
           value.second <= 59;
}

std::int64_t SecondsSince1970(const FtpDateTime& value) {
    using namespace std::chrono;
    const sys_days day{year(value.year) / month(static_cast<unsigned>(value.month)) /
                       std::chrono::day(static_cast<unsigned>(value.day))};
    return day.time_since_epoch().count() * 86'400 + value.hour * 3'600 + value.minute * 60 +
           value.second;
}

FtpDateTime FtpDateTimeOfSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds time{std::chrono::seconds(seconds)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    const hh_mm_ss clock{time - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(unsigned(date.month())),
            static_cast<int>(unsigned(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

int MonthOfName(std::string_view name) {
    constexpr std::string_view NAMES[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int month = 1; month <= 12; ++month) {
        if (EqualsIgnoringCase(name, NAMES[month - 1])) return month;
    }
    return 0;
}

}  // namespace bw
