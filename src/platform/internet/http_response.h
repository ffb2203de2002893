#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bw {

// Why a fetch ended the way it did; lets the caller word its log entry.
enum class FetchOutcome : std::uint8_t {
    SUCCESS,         // a 200 reply, in any HTTP version
    REFUSED,         // the address cannot be requested (see FetchPool::Add); nothing was sent
    NAME_NOT_FOUND,  // the host name (or the proxy's) did not resolve
    NO_CONNECTION,   // no address of the host accepted a connection (systemError says why)
    TIMED_OUT,       // a time limit ran out; any partial reply is discarded
    INSECURE,        // the secure channel failed (certificate refused, handshake broken)
    FAILURE_STATUS,  // a reply arrived (possibly empty or broken) that is not a success
    BROKEN_REPLY,    // a final status line came, but the headers after it never ended
    TOO_SLOW,        // the reply came slower than the least speed of FetchLimits
    STOPPED,         // the crawl was stopped before the fetch ended
};

// The outputs of one fetch. Byte strings hold the bytes exactly (zero bytes included). Every
// field is empty (none, 0) after a fetch that got no reply.
struct HttpResponse {
    long status = 0;                             // the final reply's status code
    std::optional<std::string> location;         // its first "Location:" value
    std::optional<std::string> contentLocation;  // its first "Content-Location:" value
    std::optional<std::string> retryAfter;       // its first "Retry-After:" value
    std::optional<std::string> lastModified;     // first "Last-Modified:" value, on success
    std::optional<std::string> contentType;      // first "Content-Type:" value, on success
    // On success: every "X-Robots-Tag:" value and every "Link:" value, in the order received,
    // each cut to MAX_HEADER_VALUE_BYTES (at most MAX_LISTED_HEADERS of each).
    std::vector<std::string> robotsTags;
    std::vector<std::string> links;
    std::uint32_t bodyLength = 0;  // size of body, on success
    // On success: the body with its transfer and content codings undone, cut at the body
    // cap; a reply cut off by its server keeps what arrived.
    std::optional<std::string> body;
    // FAILURE_STATUS: the reply as received (status line, header lines, the empty line and
    // the decoded body), cut at MAX_FAILURE_TEXT_BYTES, or why it could not be read; empty
    // when the connection ended before any reply. TIMED_OUT: present and empty. TOO_SLOW: the
    // floor it fell under, in words. INSECURE: why the channel failed. BROKEN_REPLY: why the
    // headers never ended, in words.
    std::optional<std::string> failureText;
    FetchOutcome outcome = FetchOutcome::NO_CONNECTION;
    // NO_CONNECTION: the system's error code of the last attempt (ECONNREFUSED, ...; 0 when
    // none is known).
    int systemError = 0;
};

// The longest reply text handed on as failureText.
inline constexpr std::size_t MAX_FAILURE_TEXT_BYTES = 0xFFFFF;
// The longest header value kept; longer values are cut to this many bytes.
inline constexpr std::size_t MAX_HEADER_VALUE_BYTES = 1023;
// The most values of one header kept in a list of HttpResponse.
inline constexpr std::size_t MAX_LISTED_HEADERS = 16;

}  // namespace bw
