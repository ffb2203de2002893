#pragma once

#include <cstddef>
#include <string>

namespace bw {

// Longest system message kept in an error text.
inline constexpr std::size_t MAX_SYSTEM_MESSAGE_LENGTH = 299;

// Replaces destination with the error text of a system error code (errno): the system's
// message for it, cut to MAX_SYSTEM_MESSAGE_LENGTH characters. 2 gives "No such file or
// directory".
void FormatSystemError(int code, std::u16string& destination);

}  // namespace bw
