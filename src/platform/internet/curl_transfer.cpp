#include "platform/internet/curl_transfer.h"

#include <mutex>

namespace bw {

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer() {
    InitialiseCurlOnce();
    handle = curl_easy_init();
}

CurlTransfer::~CurlTransfer() {
    if (handle != nullptr) curl_easy_cleanup(handle);
}

bool CurlTransfer::Prepare(const std::string& url, const char* protocols,
                           const InternetLimits& limits, long timeoutMilliseconds,
                           InternetError& error) {
    errorBuffer[0] = '\0';
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMilliseconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, timeoutMilliseconds);
    curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.replySeconds);
    curl_easy_setopt(handle, CURLOPT_ACCEPTTIMEOUT_MS, limits.acceptMilliseconds);
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 0L);

    if (!route.Apply(handle, url, error)) return false;
    if (curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        error = InternetError::OUT_OF_MEMORY;
        return false;
    }
    return true;
}

CURLcode CurlTransfer::Perform() { return curl_easy_perform(handle); }

InternetError InternetErrorOfCurl(CURLcode code) {
    // Schemes are checked before any transfer starts, so CURLE_UNSUPPORTED_PROTOCOL
    // can only mean a reply in a protocol other than the one asked for.
    switch (code) {
        case CURLE_OK:
            return InternetError::NONE;
        case CURLE_OUT_OF_MEMORY:
            return InternetError::OUT_OF_MEMORY;
        case CURLE_URL_MALFORMAT:
            return InternetError::INVALID_URL;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return InternetError::NAME_NOT_RESOLVED;
        case CURLE_COULDNT_CONNECT:
            return InternetError::CANNOT_CONNECT;
        case CURLE_OPERATION_TIMEDOUT:
            return InternetError::TIMEOUT;
        default:
            return InternetError::CONNECTION_FAILED;
    }
}

}  // namespace bw
