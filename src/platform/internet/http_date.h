#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// A date laid out field by field as a system time record.
struct HttpDate {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;      // 1..12 for a known month name, else 0
    std::uint16_t wDayOfWeek = 0;  // 0 = Sunday .. 6 = Saturday
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;  // never set
};

// Reads a date of the form "Sun, 06 Nov 1994 08:49:37 GMT" into date (zeroed by the caller).
// Fields are not checked against their ranges, unknown day and month names leave their fields
// unchanged, and a line end ends the reading with true at any point. True when the text reaches
// a character after the seconds and the space that follows them, or a line end; false otherwise
// (a token too long for its field, a day or month name not of 3 letters, the text ending early),
// with the fields read so far left in date.
[[nodiscard]] bool ParseHttpDate(std::string_view text, HttpDate& date);

// True when day, month and year form a real date of the Gregorian calendar, years 1 to 9999.
// A crawl keeps a page's date only when this holds.
[[nodiscard]] bool IsCalendarDate(std::uint16_t year, std::uint16_t month, std::uint16_t day);

}  // namespace bw
