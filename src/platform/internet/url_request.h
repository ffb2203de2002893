#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/internet/internet_error.h"
#include "platform/internet/reply_headers.h"

namespace bw {

// The reply of one request opened by InternetSession::OpenUrl: the headers of
// the last reply after redirects. Holds no connection; Close releases the
// headers, and a closed request answers no query.
class UrlRequest {
  public:
    [[nodiscard]] bool IsOpen() const { return open; }
    void Close();

    // The value of the reply header name (ASCII letter case ignored), decoded
    // from UTF-8 (ill-formed bytes become U+FFFD). capacity counts UTF-16 units
    // including a terminator. Failure: false, value empty, LastError
    // HEADER_NOT_FOUND, INSUFFICIENT_BUFFER (does not fit) or INVALID_HANDLE.
    [[nodiscard]] bool QueryHeader(std::string_view name, std::size_t capacity,
                                   std::u16string& value);

    [[nodiscard]] long StatusCode() const { return headers.status; }
    // The address whose reply this is: the one opened, or the last redirect's target. A
    // relative "Content-Location:" is resolved against it.
    [[nodiscard]] const std::u16string& Url() const { return url; }
    [[nodiscard]] InternetError LastError() const { return lastError; }

  private:
    friend class InternetSession;
    void Assign(ReplyHeaders replyHeaders, std::string_view replyUrl);

    ReplyHeaders headers;
    std::u16string url;
    bool open = false;
    InternetError lastError = InternetError::NONE;
};

}  // namespace bw
