#pragma once

#include <cstdint>

namespace bw {

// Seconds from 1601-01-01 to 1970-01-01, both UTC.
inline constexpr std::int64_t SECONDS_1601_TO_1970 = 11644473600;

// A calendar date in UTC.
struct UtcDate {
    std::uint16_t year = 0;
    std::uint8_t month = 0;  // 1-12
    std::uint8_t day = 0;    // 1-31
};

// A POSIX time (seconds and nanoseconds since 1970-01-01 UTC) as a file time: 100 ns
// units since 1601-01-01 UTC. Times before 1601 give 0.
std::uint64_t FileTimeOf(std::int64_t seconds, std::int64_t nanoseconds);

// The UTC calendar date of a file time, whatever the local time zone.
UtcDate UtcDateOfFileTime(std::uint64_t fileTime);

}  // namespace bw
