#pragma once

#include <cstdint>
#include <string_view>

namespace bw {

// Why an Internet operation failed. The codes start at 12000, clear of the
// errno values that system error texts report, so a log entry can tell the two
// apart.
enum class InternetError : std::uint32_t {
    NONE = 0,
    OUT_OF_MEMORY = 12000,
    INVALID_HANDLE,       // the session is not open
    INVALID_URL,          // the address cannot be parsed
    UNSUPPORTED_SCHEME,   // the address is not http://
    NAME_NOT_RESOLVED,    // the host name does not resolve
    CANNOT_CONNECT,       // no address of the host accepted a connection
    TIMEOUT,              // a time limit ran out
    CONNECTION_FAILED,    // sending or receiving failed, or the reply is not of the protocol
    TOO_MANY_REDIRECTS,   // more redirects than allowed
    REDIRECT_REFUSED,     // a redirect to a scheme other than http
    HEADER_NOT_FOUND,     // the reply has no such header
    INSUFFICIENT_BUFFER,  // the result does not fit the capacity given
    LOGIN_REFUSED,        // the FTP server refused the user name or password
    SERVER_REFUSED,       // the FTP server refused a command (its reply says why)
    TRANSFER_INCOMPLETE,  // a download ended before the server's end of it
    FILE_TOO_LARGE,       // a file is larger than MAX_FTP_FILE_BYTES
    STOPPED,              // the session's keep-going hook ended the request
};

// A short English description of the code, for log entries.
[[nodiscard]] std::u16string_view InternetErrorText(InternetError error);

}  // namespace bw
