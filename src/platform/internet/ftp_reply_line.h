#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/internet/ftp_reply.h"

namespace bw {

// Longest reply text written into an error text, in UTF-16 units.
inline constexpr std::size_t MAX_REPLY_TEXT_LENGTH = 299;

// The text of reply for error texts: on one line (the lines of a multi-line
// reply joined by a space), ill-formed UTF-8 as U+FFFD, every other control
// character written as \xNN, cut to MAX_REPLY_TEXT_LENGTH units without
// splitting an escape or a character. Empty when the reply holds secret (a
// server that echoes the password), however short secret is; an empty secret
// blanks nothing.
[[nodiscard]] std::u16string FtpReplyLine(const FtpReply& reply, std::string_view secret);

}  // namespace bw
