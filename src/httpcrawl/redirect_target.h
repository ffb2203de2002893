#pragma once

#include <string>
#include <string_view>

#include "platform/internet/http_response.h"

namespace bw {

// The most redirects followed in a row.
inline constexpr int MAX_REDIRECTS = 10;

// True for a 301, 302, 303, 307 or 308 reply that names a Location.
[[nodiscard]] bool IsRedirect(const HttpResponse& response);

// The address a redirect reply of url sends to: its Location resolved against url, its
// fragment and query dropped, canonicalised (UTF-8). False when it is not an http or https
// address with a host.
[[nodiscard]] bool RedirectTarget(std::string_view url, const HttpResponse& response,
                                  std::string& target);

}  // namespace bw
