#include "platform/internet/curl_transfer.h"

#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/net/host_override.h"

namespace bw {
namespace {

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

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

struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

bool GetUrlPart(CURLU* url, CURLUPart part, unsigned flags, std::string& value) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return false;
    const CurlText owned(text);
    value = text;
    return true;
}

// The host and port that url connects to, for the host seam.
bool HostAndPortOf(const std::string& url, std::string& host, std::string& port) {
    const UrlHandle parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    return GetUrlPart(parsed.get(), CURLUPART_HOST, 0, host) &&
           GetUrlPart(parsed.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT, port);
}

}  // namespace

CurlTransfer::CurlTransfer() {
    InitialiseCurlOnce();
    handle = curl_easy_init();
}

CurlTransfer::~CurlTransfer() {
    if (handle != nullptr) curl_easy_cleanup(handle);
    curl_slist_free_all(connectTo);
}

bool CurlTransfer::Prepare(const std::string& url, const char* protocols,
                           const InternetLimits& limits, long timeoutMilliseconds,
                           InternetError& error) {
    std::string host;
    std::string port;
    if (!HostAndPortOf(url, host, port)) {
        error = InternetError::INVALID_URL;
        return false;
    }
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

    curl_slist_free_all(connectTo);
    connectTo = nullptr;
    std::string address;
    std::uint16_t mappedPort = 0;
    if (LookupHostOverride(host, address, mappedPort)) {
        const std::string entry =
            host + ":" + port + ":" + address + ":" + std::to_string(mappedPort);
        connectTo = curl_slist_append(nullptr, entry.c_str());
        if (connectTo == nullptr) {
            error = InternetError::OUT_OF_MEMORY;
            return false;
        }
    }
    // A mapped host is a local test server: never through a proxy. Otherwise the
    // proxy settings of the environment apply, as a preconfigured session's do.
    curl_easy_setopt(handle, CURLOPT_PROXY, connectTo != nullptr ? "" : nullptr);
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo);
    if (curl_easy_setopt(handle, CURLOPT_URL, url.c_str()) != CURLE_OK) {
        error = InternetError::OUT_OF_MEMORY;
        return false;
    }
    return true;
}

CURLcode CurlTransfer::Perform(const std::function<bool()>& keepGoing) {
    if (!keepGoing) return curl_easy_perform(handle);
    const MultiHandle multi(curl_multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    const MultiTransfer transfer(multi.get(), handle);
    if (!transfer.Added()) return CURLE_OUT_OF_MEMORY;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
        if (running == 0) return ResultOf(multi.get());
        if (!keepGoing()) return CURLE_ABORTED_BY_CALLBACK;
        if (curl_multi_poll(multi.get(), nullptr, 0, WAIT_SLICE_MS, nullptr) != CURLM_OK) {
            return CURLE_OUT_OF_MEMORY;
        }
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
        case CURLE_TOO_MANY_REDIRECTS:
            return InternetError::TOO_MANY_REDIRECTS;
        case CURLE_ABORTED_BY_CALLBACK:
            return InternetError::STOPPED;
        default:
            return InternetError::CONNECTION_FAILED;
    }
}

bool ResolveUrlReference(const std::string& base, const std::string& reference,
                         std::string& resolved, std::string& scheme) {
    const UrlHandle url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) !=
            CURLUE_OK) {
        return false;
    }
    return GetUrlPart(url.get(), CURLUPART_URL, 0, resolved) &&
           GetUrlPart(url.get(), CURLUPART_SCHEME, 0, scheme);
}

}  // namespace bw
