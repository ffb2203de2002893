#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace bw {

// Why a fetch ended the way it did; lets the caller word its log entry.
enum class FetchOutcome {
    SUCCESS,         // an "HTTP/1.x 200" reply
    REFUSED,         // host or path missing, too long or not sendable; nothing was sent
    NAME_NOT_FOUND,  // the host name did not resolve
    NO_CONNECTION,   // no address of the host accepted a connection (systemError says why)
    TIMED_OUT,       // a time limit ran out; any partial reply is discarded
    STOPPED,         // the caller's keep-going hook ended the fetch; any partial reply is discarded
    FAILURE_STATUS,  // a reply arrived (possibly empty) that is not a success
};

// The outputs of one FetchPage. Byte strings hold the bytes exactly (zero bytes included).
// Every field is empty (none, 0) after a fetch that got no reply.
struct HttpResponse {
    std::optional<std::string> contentLocation;  // first "Content-Location:" value, on success
    std::optional<std::string> lastModified;     // first "Last-Modified:" value, on success
    std::optional<std::string> contentType;      // first "Content-Type:" value, on success
    std::uint32_t bodyLength = 0;                // size of body, on success
    std::optional<std::string> body;             // the decoded body, on success
    // On a failure status: the reply as received, cut at MAX_FAILURE_TEXT_BYTES. After a time
    // limit ran out: present and empty.
    std::optional<std::string> failureText;
    FetchOutcome outcome = FetchOutcome::NO_CONNECTION;
    // NO_CONNECTION: the system's error code of the last attempt (ECONNREFUSED, ...).
    int systemError = 0;
};

// The longest reply text handed on as failureText.
inline constexpr std::size_t MAX_FAILURE_TEXT_BYTES = 0xFFFFF;

}  // namespace bw
