#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The longest header value kept; longer values are cut to this many bytes.
inline constexpr std::size_t MAX_HEADER_VALUE_BYTES = 1023;

// Reads a header value from text, starting at the 1-based position start. Leading spaces are
// skipped, and so are CR and LF bytes while no value byte has been taken (an empty value runs on
// into the next line); after that, spaces and every byte other than CR and LF (tabs included)
// belong to the value, which the first CR or LF ends. True with the value (cut to
// MAX_HEADER_VALUE_BYTES) and the 1-based position of the ending CR or LF. False when start is 0
// or beyond the text, or when the text ends before a CR or LF ends the value.
[[nodiscard]] bool ReadHeaderValue(std::string_view text, std::size_t start, std::string& value,
                                   std::size_t& endPosition);

// Finds the header called name (its colon included, for example "Content-Length:") in a block of
// header lines: only a line that begins with name, matched without regard to letter case, counts,
// and the first such line wins. Its value is read with ReadHeaderValue within that line alone, so
// an empty value or a last line without a line end answers false. True with the value.
[[nodiscard]] bool FindHeaderValue(std::string_view headerBlock, std::string_view name,
                                   std::string& value);

}  // namespace bw
