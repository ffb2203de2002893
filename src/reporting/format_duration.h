#pragma once

#include <cstdint>
#include <string>

namespace bw {

// The duration as hours:minutes:seconds, the hours without leading zeros and as many as
// needed, the seconds truncated: 3723456 gives "1:02:03", 0 gives "0:00:00".
std::u16string FormatDuration(std::uint64_t milliseconds);

// Whether two durations show the same text.
[[nodiscard]] inline bool SameShownDuration(std::uint64_t a, std::uint64_t b) {
    return a / 1000 == b / 1000;
}

}  // namespace bw
