#pragma once

#include <cstdint>
#include <string>

namespace bw {

// "DD.HH:MM:SS:0mmm": days (at least two digits), hours, minutes, seconds and the
// milliseconds zero-padded to four digits. 3723456 gives "00.01:02:03:0456".
std::u16string FormatDuration(std::uint64_t milliseconds);

}  // namespace bw
