#include "platform/internet/curl_transfer.h"

#include <algorithm>
#include <mutex>

namespace bw {
namespace {

// The easy handle in a multi handle for one transfer, taken out again when this goes.
class MultiTransfer {
  public:
    MultiTransfer(CURLM* multi, CURL* easy) : multi(multi), easy(easy) {
        added = curl_multi_add_handle(multi, easy) == CURLM_OK;
    }
    ~MultiTransfer() {
        if (added) curl_multi_remove_handle(multi, easy);
    }
    MultiTransfer(const MultiTransfer&) = delete;
    MultiTransfer& operator=(const MultiTransfer&) = delete;

    [[nodiscard]] bool Added() const { return added; }

  private:
    CURLM* multi;
    CURL* easy;
    bool added = false;
};

// The result of the finished transfer in multi.
CURLcode ResultOf(CURLM* multi) {
    int left = 0;
    while (const CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE) return message->data.result;
    }
    return CURLE_FAILED_INIT;
}

}  // namespace

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlTransfer::CurlTransfer() {
    InitialiseCurlOnce();
    handle = curl_easy_init();
    multi = curl_multi_init();
}

CurlTransfer::~CurlTransfer() {
    if (handle != nullptr) curl_easy_cleanup(handle);
    // Closes the connections kept open (an FTP connection says QUIT).
    if (multi != nullptr) curl_multi_cleanup(multi);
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

CURLcode CurlTransfer::Perform(const std::function<bool()>& keepGoing) {
    const MultiTransfer transfer(multi, handle);
    if (!transfer.Added()) return CURLE_OUT_OF_MEMORY;
    int wait = 0;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
        if (running == 0) return ResultOf(multi);
        if (keepGoing && !keepGoing()) return CURLE_ABORTED_BY_CALLBACK;
        int events = 0;
        if (curl_multi_poll(multi, nullptr, 0, wait, &events) != CURLM_OK) {
            return CURLE_OUT_OF_MEMORY;
        }
        wait = events > 0 ? 0 : std::min(std::max(1, wait * 2), WAIT_SLICE_MS);
    }
}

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
        case CURLE_ABORTED_BY_CALLBACK:
            return InternetError::STOPPED;
        default:
            return InternetError::CONNECTION_FAILED;
    }
}

}  // namespace bw
