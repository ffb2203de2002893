#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// Longest system message kept in an error text.
inline constexpr std::size_t MAX_SYSTEM_MESSAGE_LENGTH = 299;

// Replaces destination with the error text of a system error code (errno): the system's
// message for it, cut to MAX_SYSTEM_MESSAGE_LENGTH characters. 2 gives "No such file or
// directory".
void FormatSystemError(int code, std::u16string& destination);

// The same layout for a code and message of another source (the Internet session's codes,
// from 12000 on): 12006 with "The operation timed out." gives
// "00002ee6 The operation timed out.".
void FormatErrorText(std::uint32_t code, std::u16string_view message, std::u16string& destination);

}  // namespace bw
