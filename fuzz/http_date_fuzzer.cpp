// A "Last-Modified:" value as a server may send it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/internet/http_date.h"

namespace bw {
namespace {

constexpr std::string_view DAY_NAMES[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view MONTH_NAMES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Digits(unsigned value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(text.size(), width),
                       '0') +
           text;
}

// A date written the way servers write it, with fields the first bytes of the input give,
// reads back field by field.
void CheckFormattedDate(std::string_view bytes) {
    if (bytes.size() < 7) return;
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned weekday = at(0) % 7;
    const unsigned day = at(1) % 32;
    const unsigned month = at(2) % 12;
    const unsigned year = (at(3) << 8 | at(4)) % 10000;
    const unsigned hour = at(5) % 24;
    const unsigned minute = at(6) % 60;
    const unsigned second = at(0) % 61;
    const std::string text = std::string(DAY_NAMES[weekday]) + ", " + Digits(day, 2) + " " +
                             std::string(MONTH_NAMES[month]) + " " + Digits(year, 4) + " " +
                             Digits(hour, 2) + ":" + Digits(minute, 2) + ":" + Digits(second, 2) +
                             " GMT";
    HttpDate date;
    BW_FUZZ_CHECK(ParseHttpDate(text, date));
    BW_FUZZ_CHECK(date.wDayOfWeek == weekday && date.wDay == day && date.wMonth == month + 1);
    BW_FUZZ_CHECK(date.wYear == year && date.wHour == hour && date.wMinute == minute);
    BW_FUZZ_CHECK(date.wSecond == second);
}

}  // namespace
}  // namespace bw

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::CheckFormattedDate(bw::fuzz::AsBytes(data, size));
    bw::HttpDate date;
    (void)bw::ParseHttpDate(bw::fuzz::AsBytes(data, size), date);
    BW_FUZZ_CHECK(date.wMonth <= 12);
    BW_FUZZ_CHECK(date.wDayOfWeek <= 6);
    BW_FUZZ_CHECK(date.wMilliseconds == 0);
    if (bw::IsCalendarDate(date.wYear, date.wMonth, date.wDay)) {
        BW_FUZZ_CHECK(date.wYear >= 1 && date.wYear <= 9999);
        BW_FUZZ_CHECK(date.wMonth >= 1 && date.wDay >= 1 && date.wDay <= 31);
    }
    return 0;
}
