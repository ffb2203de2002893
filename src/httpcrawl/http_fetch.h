#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/page_decoding.h"
#include "httpcrawl/http_response.h"

namespace bw {

// Time and size limits of one fetch; the defaults are the program's.
struct FetchLimits {
    std::uint32_t connectTimeoutMs = 15'000;     // per connection attempt
    std::uint32_t idleTimeoutMs = 30'000;        // every send and receive without progress
    std::uint32_t totalTimeoutMs = 120'000;      // the whole fetch, connection included
    std::size_t maxReplyBytes = MAX_PAGE_BYTES;  // longer replies are cut here and still handled
};

// True when host ("name" or "name:port"; port 80 when none) resolves and one of its addresses
// accepts a TCP connection within the connect limits. The connection is closed at once.
[[nodiscard]] bool TestConnection(std::string_view host, const FetchLimits& limits = {});

// Sends one "GET path HTTP/1.1" with "Host: host" and "Connection: close" on a connection of its
// own, reads the reply until the server closes it (or the reply reaches maxReplyBytes) and fills
// response as InterpretReply does. host and path are UTF-8; host may carry ":port".
// True on an "HTTP/1.x 200" reply. False otherwise, with response.outcome saying why: REFUSED
// (BuildGetRequest refuses host and path; nothing is sent), NO_CONNECTION, TIMED_OUT (failureText
// present and empty), FAILURE_STATUS (failureText holds the reply). A connection reset after some
// bytes arrived ends the reply there. Blocks the calling thread for at most the limits.
[[nodiscard]] bool FetchPage(std::string_view host, std::string_view path, HttpResponse& response,
                             const FetchLimits& limits = {});

}  // namespace bw
