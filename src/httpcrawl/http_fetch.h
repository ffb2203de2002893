#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/page_decoding.h"
#include "httpcrawl/http_response.h"
#include "platform/net/tcp_socket.h"

namespace bw {

// Time and size limits of one fetch; the defaults are the program's.
struct FetchLimits {
    std::uint32_t connectTimeoutMs = 15'000;     // per connection attempt
    std::uint32_t idleTimeoutMs = 30'000;        // every send and receive without progress
    std::uint32_t totalTimeoutMs = 120'000;      // the whole fetch, connection included
    std::size_t maxReplyBytes = MAX_PAGE_BYTES;  // longer replies are cut here and still handled
    // Asked at least every TcpSocket::WAIT_SLICE_MS while the fetch waits; false ends the
    // fetch as STOPPED. Empty: the fetch waits without asking.
    KeepWaiting keepGoing;
};

// True when host ("name" or "name:port"; port 80 when none) resolves and one of its addresses
// accepts a TCP connection within the connect limits; the connection is closed at once.
// False otherwise, with outcome.outcome and outcome.systemError saying why as FetchPage's do
// (NAME_NOT_FOUND, NO_CONNECTION, TIMED_OUT, STOPPED; REFUSED for a host that cannot be read).
[[nodiscard]] bool TestConnection(std::string_view host, HttpResponse& outcome,
                                  const FetchLimits& limits = {});

// Sends one "GET path HTTP/1.1" with "Host: host" and "Connection: close" on a connection of its
// own, reads the reply until the server closes it (or the reply reaches maxReplyBytes) and fills
// response as InterpretReply does. host and path are UTF-8; host may carry ":port".
// True on an "HTTP/1.x 200" reply. False otherwise, with response.outcome saying why: REFUSED
// (BuildGetRequest refuses host and path; nothing is sent), NAME_NOT_FOUND, NO_CONNECTION
// (systemError the system's reason), TIMED_OUT (failureText
// present and empty), STOPPED (keepGoing ended it), FAILURE_STATUS (failureText holds the reply).
// A connection reset after some bytes arrived ends the reply there. Blocks the calling thread for
// at most the limits.
[[nodiscard]] bool FetchPage(std::string_view host, std::string_view path, HttpResponse& response,
                             const FetchLimits& limits = {});

}  // namespace bw
