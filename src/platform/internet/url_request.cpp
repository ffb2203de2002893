#include "platform/internet/url_request.h"

#include <utility>

#include "platform/codepage/utf8.h"

namespace bw {

void UrlRequest::Close() {
    headers = {};
    url.clear();
    open = false;
}

void UrlRequest::Assign(ReplyHeaders replyHeaders, std::string_view replyUrl) {
    headers = std::move(replyHeaders);
    url.clear();
    AppendUtf8AsUtf16(replyUrl, url);
    open = true;
    lastError = InternetError::NONE;
}

bool UrlRequest::QueryHeader(std::string_view name, std::size_t capacity, std::u16string& value) {
    value.clear();
    if (!open) {
        lastError = InternetError::INVALID_HANDLE;
        return false;
    }
    std::string bytes;
    if (!headers.Find(name, bytes)) {
        lastError = InternetError::HEADER_NOT_FOUND;
        return false;
    }
    AppendUtf8AsUtf16(bytes, value);
    if (value.size() >= capacity) {
        value.clear();
        lastError = InternetError::INSUFFICIENT_BUFFER;
        return false;
    }
    lastError = InternetError::NONE;
    return true;
}

}  // namespace bw
