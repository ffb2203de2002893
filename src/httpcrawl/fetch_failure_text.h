#pragma once

#include <string>

#include "platform/internet/http_response.h"

namespace bw {

// Why a fetch (or a connection test) failed, in a few words for the log: "Host not found",
// "Connection refused", "Timed out", "HTTP status 404 Not Found", "The certificate is not
// trusted: ..." ..., always one line of at most MAX_LOGGED_LINE characters whose control
// characters are escaped (LoggedLine), never the reply's header lines or body. Empty for SUCCESS
// and STOPPED, which are no failures.
[[nodiscard]] std::u16string FetchFailureText(const HttpResponse& response);

}  // namespace bw
