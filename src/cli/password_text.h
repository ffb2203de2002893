#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The longest password the batch program takes, in UTF-8 bytes.
inline constexpr std::size_t MAX_PASSWORD_BYTES = 1024;

// The bytes before the first line end (LF or CR LF); all of them when there is none.
[[nodiscard]] std::string_view FirstLine(std::string_view bytes);

// Appends line to password as UTF-16 without an intermediate copy; false (nothing appended)
// when line is not UTF-8, which the server could not be sent as it was typed.
[[nodiscard]] bool TakePassword(std::string_view line, std::u16string& password);

}  // namespace bw
