#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bw {

// The most characters a value from outside (a server's reply, a robots.txt line) takes in a
// log entry.
inline constexpr std::size_t MAX_LOGGED_LINE = 300;

// Outside text as one line of the log: only its first line (up to CR or LF), every other
// control character written as \xNN, at most maxLength characters in all, so that no reply
// can start an entry of its own or bloat the log.
[[nodiscard]] std::u16string LoggedLine(std::u16string_view text,
                                        std::size_t maxLength = MAX_LOGGED_LINE);
// The same for UTF-8 text.
[[nodiscard]] std::u16string LoggedLine(std::string_view utf8,
                                        std::size_t maxLength = MAX_LOGGED_LINE);

}  // namespace bw
