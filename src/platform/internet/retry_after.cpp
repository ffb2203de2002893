#include "platform/internet/retry_after.h"

#include <algorithm>
#include <charconv>

#include "platform/internet/http_date.h"

namespace bw {
namespace {

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
std::int64_t DaysSinceEpoch(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool DateSeconds(std::string_view value, std::int64_t& seconds) {
    HttpDate date{};
    if (!ParseHttpDate(value, date) || !IsCalendarDate(date.wYear, date.wMonth, date.wDay) ||
        date.wHour > 23 || date.wMinute > 59 || date.wSecond > 60) {
        return false;
    }
    seconds = DaysSinceEpoch(date.wYear, date.wMonth, date.wDay) * 86400 + date.wHour * 3600 +
              date.wMinute * 60 + date.wSecond;
    return true;
}

}  // namespace

bool RetryAfterDelay(std::string_view value, std::int64_t nowUnixSeconds, std::uint32_t maxMs,
                     std::uint32_t& delayMs) {
    const std::size_t first = value.find_first_not_of(" \t");
    if (first == std::string_view::npos) return false;
    value = value.substr(first, value.find_last_not_of(" \t") + 1 - first);
    std::int64_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error == std::errc::result_out_of_range && end == value.data() + value.size()) {
        delayMs = maxMs;  // more digits than any wait: the longest wait
        return true;
    }
    if (error != std::errc() || end != value.data() + value.size()) {
        std::int64_t at = 0;
        if (!DateSeconds(value, at)) return false;
        seconds = at - nowUnixSeconds;
    } else if (seconds < 0) {
        return false;
    }
    const std::int64_t capped = std::clamp<std::int64_t>(seconds, 0, maxMs / 1000 + 1) * 1000;
    delayMs = static_cast<std::uint32_t>(std::min<std::int64_t>(capped, maxMs));
    return true;
}

}  // namespace bw
