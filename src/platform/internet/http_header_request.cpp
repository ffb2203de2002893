#include "platform/internet/http_header_request.h"

#include <charconv>
#include <string_view>

namespace bw {
namespace {

// The most header bytes kept from one reply; a server that sends more is
// treated as broken.
constexpr std::size_t MAX_HEADER_BYTES = 256 * 1024;

struct HeaderCollector {
    ReplyHeaders headers;
    std::size_t bytes = 0;
    bool complete = false;
    bool overflowed = false;
};

// Reads the code of a status line "HTTP/x.y code text"; 0 when there is none.
long StatusCodeOf(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return 0;
    long code = 0;
    const std::string_view rest = line.substr(space + 1);
    std::from_chars(rest.data(), rest.data() + rest.size(), code);
    return code;
}

std::size_t OnHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& collector = *static_cast<HeaderCollector*>(user);
    std::string_view line(data, size * count);
    const std::size_t received = line.size();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        collector.headers = ReplyHeaders{StatusCodeOf(line), {}};
        collector.bytes = 0;
        return received;
    }
    if (line.empty()) {
        if (collector.headers.status >= 200) {
            collector.complete = true;
            return 0;  // the headers are all we want: stop before the body
        }
        return received;
    }
    collector.bytes += line.size();
    if (collector.bytes > MAX_HEADER_BYTES) {
        collector.overflowed = true;
        return 0;
    }
    collector.headers.lines.emplace_back(line);
    return received;
}

// Bodies are never wanted; one arriving means the headers ended.
std::size_t OnBody(char*, std::size_t, std::size_t, void*) { return 0; }

}  // namespace

bool RequestReplyHeaders(CurlTransfer& transfer, ReplyHeaders& headers, InternetError& error,
                         const std::function<bool()>& keepGoing) {
    HeaderCollector collector;
    CURL* handle = transfer.Handle();
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, OnHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &collector);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    const CURLcode code = transfer.Perform(keepGoing);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, nullptr);
    if (collector.complete) {
        headers = std::move(collector.headers);
        return true;
    }
    // Ending without complete headers is a broken reply, whatever libcurl says.
    error = collector.overflowed || code == CURLE_OK ? InternetError::CONNECTION_FAILED
                                                     : InternetErrorOfCurl(code);
    return false;
}

}  // namespace bw
