#include "platform/internet/reply_collector.h"

#include <algorithm>
#include <charconv>

namespace bw {
namespace {

// The code of a status line "HTTP/x.y code text"; 0 when there is none.
long StatusCodeOf(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    const std::string_view rest = line.substr(space + 1);
    long code = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
    if (error != std::errc() || end == rest.data() || code < 100 || code > 999) return 0;
    return code;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// A header line as it is kept: a CR, LF or NUL inside it becomes a space, as HTTP asks of a
// recipient that does not reject the reply, so no value carries a line end on.
std::string KeptHeaderLine(std::string_view text) {
    std::string kept(text);
    std::replace_if(
        kept.begin(), kept.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return kept;
}

}  // namespace

bool ReplyCollector::AddHeaderLine(std::string_view line) {
    const std::string_view text = WithoutLineEnd(line);
    if (text.starts_with("HTTP/")) {
        headers = ReplyHeaders{StatusCodeOf(text), {}};
        head.clear();
        body.clear();
        headersEnded = false;
    }
    if (head.size() + line.size() > MAX_HEADER_BYTES) {
        headersTooLong = true;
        return false;
    }
    head.append(line);
    if (text.empty()) {
        // An interim reply's empty line is followed by the next reply's status line.
        if (headers.status >= 200) headersEnded = true;
    } else if (!text.starts_with("HTTP/")) {
        headers.lines.push_back(KeptHeaderLine(text));
    }
    return true;
}

bool ReplyCollector::AddBody(std::string_view bytes) {
    const std::size_t limit =
        headers.status == 200
            ? maxBodyBytes
            : MAX_FAILURE_TEXT_BYTES - std::min(head.size(), MAX_FAILURE_TEXT_BYTES);
    const std::size_t room = limit - std::min(body.size(), limit);
    body.append(bytes.substr(0, room));
    if (bytes.size() > room) full = true;
    return !full;
}

std::optional<std::string> ReplyCollector::Header(std::string_view name) const {
    std::string value;
    // An empty value names nothing.
    if (!headers.Find(name, value) || value.empty()) return std::nullopt;
    value.resize(std::min(value.size(), MAX_HEADER_VALUE_BYTES));
    return value;
}

std::vector<std::string> ReplyCollector::Headers(std::string_view name) const {
    std::vector<std::string> values = headers.FindAll(name);
    values.resize(std::min(values.size(), MAX_LISTED_HEADERS));
    for (std::string& value : values) value.resize(std::min(value.size(), MAX_HEADER_VALUE_BYTES));
    return values;
}

void ReplyCollector::Finish(TransferEnd end, std::string_view detail, HttpResponse& response) {
    response = HttpResponse{};
    switch (end) {
        case TransferEnd::STOPPED:
            response.outcome = FetchOutcome::STOPPED;
            return;
        case TransferEnd::TIMED_OUT:
            response.outcome = FetchOutcome::TIMED_OUT;
            response.failureText.emplace();
            return;
        case TransferEnd::TOO_SLOW:
            response.outcome = FetchOutcome::TOO_SLOW;
            response.failureText.emplace(detail);
            return;
        case TransferEnd::INSECURE:
            response.outcome = FetchOutcome::INSECURE;
            response.failureText.emplace(detail);
            return;
        case TransferEnd::NO_CONNECTION:
        case TransferEnd::COMPLETE:
        case TransferEnd::CUT_OFF:
            break;
    }
    if (headers.status < 200) {
        if (end == TransferEnd::NO_CONNECTION) {
            response.outcome = FetchOutcome::NO_CONNECTION;
            return;
        }
        response.outcome = FetchOutcome::FAILURE_STATUS;
        response.failureText.emplace(head.empty() ? detail : std::string_view(head));
        return;
    }
    if (!headersEnded) {
        // Whatever the status line said, a reply without its whole headers is no answer.
        response.outcome = FetchOutcome::BROKEN_REPLY;
        response.failureText.emplace(headersTooLong   ? "its headers are longer than 256 KiB"
                                     : detail.empty() ? "the connection ended inside its headers"
                                                      : detail);
        return;
    }
    response.status = headers.status;
    response.location = Header("Location");
    response.contentLocation = Header("Content-Location");
    response.retryAfter = Header("Retry-After");
    if (headers.status != 200) {
        response.outcome = FetchOutcome::FAILURE_STATUS;
        std::string text = head;
        text.append(body);
        text.resize(std::min(text.size(), MAX_FAILURE_TEXT_BYTES));
        response.failureText = std::move(text);
        return;
    }
    if (end == TransferEnd::CUT_OFF && body.empty()) {
        // Nothing of the page came, so an "OK" would drop it unseen.
        response = HttpResponse{};
        response.outcome = FetchOutcome::BROKEN_REPLY;
        response.failureText.emplace(detail.empty() ? "the connection ended before the body came"
                                                    : detail);
        return;
    }
    response.outcome = FetchOutcome::SUCCESS;
    response.lastModified = Header("Last-Modified");
    response.contentType = Header("Content-Type");
    response.robotsTags = Headers("X-Robots-Tag");
    response.links = Headers("Link");
    response.bodyLength = static_cast<std::uint32_t>(body.size());
    response.body = std::move(body);
}

}  // namespace bw
