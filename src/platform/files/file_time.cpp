#include "platform/files/file_time.h"

namespace bw {
namespace {

constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
constexpr std::int64_t SECONDS_PER_DAY = 86'400;

}  // namespace

std::uint64_t FileTimeOf(std::int64_t seconds, std::int64_t nanoseconds) {
    const std::int64_t since1601 = seconds + SECONDS_1601_TO_1970;
    if (since1601 < 0) return 0;
    return static_cast<std::uint64_t>(since1601) * TICKS_PER_SECOND +
           static_cast<std::uint64_t>(nanoseconds / 100);
}

UtcDate UtcDateOfFileTime(std::uint64_t fileTime) {
    // Days since 1970-01-01, then the proleptic Gregorian date of that day number
    // (eras of 400 years, counted from 0000-03-01 so that leap days end a year).
    const std::int64_t days =
        static_cast<std::int64_t>(fileTime / TICKS_PER_SECOND) / SECONDS_PER_DAY -
        SECONDS_1601_TO_1970 / SECONDS_PER_DAY;
    const std::int64_t z = days + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<std::uint16_t>(year), static_cast<std::uint8_t>(month),
            static_cast<std::uint8_t>(day)};
}

}  // namespace bw
