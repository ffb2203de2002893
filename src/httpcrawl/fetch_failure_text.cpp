#include "httpcrawl/fetch_failure_text.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "content/logged_line.h"
#include "content/utf8_text.h"

namespace bw {
namespace {

// The most of a status line's reason phrase that is shown.
constexpr std::size_t MAX_STATUS_TEXT_BYTES = 80;

std::u16string ConnectionFailureText(int systemError) {
    switch (systemError) {
        case ECONNREFUSED:
            return u"Connection refused";
        case ECONNRESET:
            return u"Connection reset";
        case ENETUNREACH:
            return u"Network unreachable";
        case EHOSTUNREACH:
            return u"Host unreachable";
        case 0:
            return u"No connection";
        default:
            return u"No connection: " + Utf8ToWide(std::strerror(systemError));
    }
}

// "HTTP status " + the status line after its version ("404 Not Found"), printable ASCII only.
std::u16string StatusText(std::string_view reply) {
    const std::string_view statusLine = reply.substr(0, reply.find_first_of("\r\n"));
    const std::size_t space = statusLine.find(' ');
    std::u16string text = u"HTTP status ";
    if (space == std::string_view::npos) return text + u"missing";
    for (const char byte : statusLine.substr(space + 1, MAX_STATUS_TEXT_BYTES)) {
        if (byte >= 0x20 && byte < 0x7F) text += static_cast<char16_t>(byte);
    }
    return text;
}

// The reply as received, or (not starting with a status line) why it could not be read.
std::u16string ReplyFailureText(std::string_view reply) {
    if (reply.empty()) return u"No reply: the server closed the connection";
    if (!reply.starts_with("HTTP/")) {
        constexpr std::u16string_view NOT_HTTP = u"The reply is not HTTP: ";
        return std::u16string(NOT_HTTP) + LoggedLine(reply, MAX_LOGGED_LINE - NOT_HTTP.size());
    }
    return StatusText(reply);
}

}  // namespace

std::u16string FetchFailureText(const HttpResponse& response) {
    switch (response.outcome) {
        case FetchOutcome::SUCCESS:
        case FetchOutcome::STOPPED:
            return {};
        case FetchOutcome::REFUSED:
            // The crawl's own reason (robots.txt), if it gave one.
            if (response.failureText) return LoggedLine(*response.failureText);
            return u"The address cannot be asked for (too long or not valid)";
        case FetchOutcome::NAME_NOT_FOUND:
            return u"Host not found";
        case FetchOutcome::NO_CONNECTION:
            return ConnectionFailureText(response.systemError);
        case FetchOutcome::TIMED_OUT:
            return u"Timed out";
        case FetchOutcome::TOO_SLOW:
            return u"Too slow: " + LoggedLine(response.failureText.value_or(""));
        case FetchOutcome::BROKEN_REPLY:
            return u"Broken reply: " + LoggedLine(response.failureText.value_or(""));
        case FetchOutcome::INSECURE:
            return LoggedLine(u"No secure connection: " +
                              Utf8ToWide(response.failureText.value_or("")));
        case FetchOutcome::FAILURE_STATUS:
            return ReplyFailureText(response.failureText.value_or(std::string()));
    }
    return {};
}

}  // namespace bw
