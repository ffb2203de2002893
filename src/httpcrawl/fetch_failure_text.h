#pragma once

#include <string>

#include "httpcrawl/http_response.h"

namespace bw {

// Why a fetch (or a connection test) failed, in a few words for the log: "Host not found",
// "Connection refused", "Timed out", "HTTP status 404 Not Found", ... Empty for SUCCESS and
// STOPPED, which are no failures.
[[nodiscard]] std::u16string FetchFailureText(const HttpResponse& response);

}  // namespace bw
