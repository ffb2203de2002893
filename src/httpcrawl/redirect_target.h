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

// True when the absolute addresses a and b (UTF-8) differ at most in their scheme (http or
// https) and the letter case of their host.
[[nodiscard]] bool SameAddressButScheme(std::string_view a, std::string_view b);

// url (absolute, canonical, UTF-8) in the form addresses are filed and shown in: its path's
// escapes decoded ("https://host/release notes.html"); url itself when it cannot be read.
[[nodiscard]] std::u16string ReadableAddress(std::string_view url);

}  // namespace bw
