#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace bw {

// Time and size limits of one fetch; the defaults are the program's.
struct FetchLimits {
    std::uint32_t connectTimeoutMs = 15'000;  // per connection attempt
    std::uint32_t idleTimeoutMs = 30'000;     // no byte of the reply for this long
    std::uint32_t totalTimeoutMs = 120'000;   // the whole fetch, connection included
    // A reply that brings fewer than minBytesPerSecond on average over slowWindowMs (counted
    // from its start, then window after window) ends TOO_SLOW; 0 in either: no floor.
    std::uint32_t minBytesPerSecond = 1024;
    std::uint32_t slowWindowMs = 15'000;
    std::size_t maxBodyBytes = 64u << 20;  // longer bodies are cut here and still handled
};

// How a FetchPool talks to servers.
struct FetchSettings {
    static constexpr std::uint32_t MIN_CONNECTIONS = 1;
    static constexpr std::uint32_t MAX_CONNECTIONS = 16;
    // The longest wait a Retry-After answer can impose before the one retry.
    static constexpr std::uint32_t MAX_RETRY_WAIT_MS = 60'000;
    // How long the pool waits at most before it asks keepGoing again.
    static constexpr std::uint32_t WAIT_SLICE_MS = 50;

    FetchLimits limits;
    // Fetches that run at once (streams of one HTTP/2 connection count one each); clamped to
    // MIN_CONNECTIONS..MAX_CONNECTIONS.
    std::uint32_t connections = 4;
    // The least time between the starts of two requests.
    std::uint32_t pauseMs = 0;
    // Certificates are checked against the system's store, or against the files that
    // SSL_CERT_FILE and SSL_CERT_DIR name when they are set. Off only on the user's explicit
    // choice.
    bool verifyCertificates = true;
    // Sent as the User-Agent of every request; libcurl's own when empty.
    std::string userAgent;
    // Asked at least every WAIT_SLICE_MS while the pool waits; false stops every fetch (they
    // end STOPPED). Empty: never stop.
    std::function<bool()> keepGoing;
};

}  // namespace bw
