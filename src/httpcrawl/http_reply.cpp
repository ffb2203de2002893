#include "httpcrawl/http_reply.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "content/text_search.h"
#include "httpcrawl/chunked_body.h"
#include "httpcrawl/header_value.h"
#include "httpcrawl/number_text.h"

namespace bw {
namespace {

// The length of the line starting at start, its line end included (to the end of text when
// there is no LF).
std::size_t LineLength(std::string_view text, std::size_t start) {
    const std::size_t lineFeed = text.find('\n', start);
    return lineFeed == std::string_view::npos ? text.size() - start : lineFeed + 1 - start;
}

bool IsEmptyLine(std::string_view line) { return line == "\r\n" || line == "\n"; }

std::optional<std::string> HeaderValue(std::string_view headerBlock, std::string_view name) {
    std::string value;
    if (!FindHeaderValue(headerBlock, name, value)) {
        return std::nullopt;
    }
    return value;
}

std::string ExtractBody(const ReplyParts& parts) {
    std::string coding;
    std::size_t chunkedAt = 0;
    if (FindHeaderValue(parts.headerBlock, "Transfer-Encoding:", coding) &&
        FindNoCase(coding, "chunked", chunkedAt)) {
        std::string decoded;
        // A body cut short keeps the data that did arrive.
        static_cast<void>(DecodeChunkedBody(parts.body, decoded));
        return decoded;
    }
    std::string lengthText;
    if (FindHeaderValue(parts.headerBlock, "Content-Length:", lengthText)) {
        std::uint32_t length = 0;
        // A length that is not a clean number is taken as far as it could be read.
        static_cast<void>(ParseNumber(lengthText, 10, length));
        return std::string(parts.body.substr(0, std::min<std::size_t>(length, parts.body.size())));
    }
    return std::string(parts.body);
}

}  // namespace

ReplyParts SplitReply(std::string_view reply) {
    ReplyParts parts;
    const std::size_t statusLength = LineLength(reply, 0);
    parts.statusLine = reply.substr(0, statusLength);
    std::size_t position = statusLength;
    while (position < reply.size()) {
        const std::size_t length = LineLength(reply, position);
        if (IsEmptyLine(reply.substr(position, length))) {
            parts.headerBlock = reply.substr(statusLength, position - statusLength);
            parts.body = reply.substr(position + length);
            return parts;
        }
        position += length;
    }
    parts.headerBlock = reply.substr(statusLength);
    return parts;
}

bool IsSuccessStatus(std::string_view reply) {
    return reply.size() >= 12 && reply.starts_with("HTTP/1.") && reply[7] >= '0' &&
           reply[7] <= '9' && reply.substr(8, 4) == " 200";
}

bool InterpretReply(std::string_view reply, HttpResponse& response) {
    response = HttpResponse{};
    if (!IsSuccessStatus(reply)) {
        response.outcome = FetchOutcome::FAILURE_STATUS;
        response.failureText = std::string(reply.substr(0, MAX_FAILURE_TEXT_BYTES));
        return false;
    }
    const ReplyParts parts = SplitReply(reply);
    response.outcome = FetchOutcome::SUCCESS;
    response.body = ExtractBody(parts);
    response.bodyLength = static_cast<std::uint32_t>(response.body->size());
    response.contentLocation = HeaderValue(parts.headerBlock, "Content-Location:");
    response.lastModified = HeaderValue(parts.headerBlock, "Last-Modified:");
    response.contentType = HeaderValue(parts.headerBlock, "Content-Type:");
    return true;
}

}  // namespace bw
