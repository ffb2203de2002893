#pragma once

#include <string_view>

#include "httpcrawl/http_response.h"

namespace bw {

// A received reply cut at its first empty line: the status line, the header lines after it
// (each with its line end) and the body bytes after the empty line. A reply without an empty
// line is all status line and headers, with an empty body.
struct ReplyParts {
    std::string_view statusLine;
    std::string_view headerBlock;
    std::string_view body;
};

[[nodiscard]] ReplyParts SplitReply(std::string_view reply);

// True when reply begins with "HTTP/1.x 200", x a digit, letter case exact.
[[nodiscard]] bool IsSuccessStatus(std::string_view reply);

// Fills response from the complete bytes of a reply. On success (IsSuccessStatus): the body is
// decoded when "Transfer-Encoding:" names chunked, else it is at most "Content-Length:" bytes
// (read with ParseNumber, 10 characters, taken even when not clean), else everything after the
// headers; the Content-Location, Last-Modified and Content-Type values are taken from the header
// lines; true. Otherwise failureText := the reply cut at MAX_FAILURE_TEXT_BYTES; false.
// Every other field of response is emptied first.
[[nodiscard]] bool InterpretReply(std::string_view reply, HttpResponse& response);

}  // namespace bw
