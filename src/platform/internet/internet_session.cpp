#include "platform/internet/internet_session.h"

#include <chrono>

#include "platform/codepage/utf8.h"
#include "platform/internet/curl_transfer.h"
#include "platform/internet/http_header_request.h"

namespace bw {
namespace {

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool StartsWithHttpScheme(std::string_view url) {
    constexpr std::string_view SCHEME = "http://";
    if (url.size() < SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i) {
        const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] + 32) : url[i];
        if (c != SCHEME[i]) return false;
    }
    return true;
}

}  // namespace

bool InternetSession::Open() {
    if (!CurlTransfer().IsValid()) return Fail(InternetError::OUT_OF_MEMORY);
    open = true;
    Succeed();
    return true;
}

bool InternetSession::OpenUrl(std::u16string_view urlText, UrlRequest& request) {
    request.Close();
    if (!open) return Fail(InternetError::INVALID_HANDLE);
    std::string url;
    AppendUtf16AsUtf8(urlText, url);
    if (!StartsWithHttpScheme(url)) return Fail(InternetError::UNSUPPORTED_SCHEME);
    CurlTransfer transfer;
    if (!transfer.IsValid()) return Fail(InternetError::OUT_OF_MEMORY);

    const auto start = std::chrono::steady_clock::now();
    for (int redirects = 0;; ++redirects) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const long remaining = limits.totalMilliseconds - static_cast<long>(elapsed.count());
        if (remaining <= 0) return Fail(InternetError::TIMEOUT);
        InternetError error = InternetError::NONE;
        if (!transfer.Prepare(url, "http", limits, remaining, error)) return Fail(error);
        ReplyHeaders headers;
        if (!RequestReplyHeaders(transfer, headers, error, keepGoing)) {
            return Fail(error, transfer.ErrorDetail());
        }
        std::string location;
        if (!IsRedirectStatus(headers.status) || !headers.Find("Location", location) ||
            location.empty()) {
            request.Assign(std::move(headers), url);
            Succeed();
            return true;
        }
        if (redirects == MAX_REDIRECTS) return Fail(InternetError::TOO_MANY_REDIRECTS);
        std::string next;
        std::string scheme;
        if (!ResolveUrlReference(url, location, next, scheme)) {
            return Fail(InternetError::INVALID_URL, location);
        }
        if (scheme != "http") return Fail(InternetError::REDIRECT_REFUSED, next);
        url = std::move(next);
    }
}

bool InternetSession::Fail(InternetError error, std::string_view detail) {
    lastError = error;
    lastErrorText = InternetErrorText(error);
    if (!detail.empty()) {
        lastErrorText += u" (";
        AppendUtf8AsUtf16(detail, lastErrorText);
        lastErrorText += u")";
    }
    return false;
}

void InternetSession::Succeed() {
    lastError = InternetError::NONE;
    lastErrorText = InternetErrorText(InternetError::NONE);
}

}  // namespace bw
