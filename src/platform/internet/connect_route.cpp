#include "platform/internet/connect_route.h"

#include <charconv>
#include <cstdint>
#include <memory>

#include "platform/net/host_override.h"

namespace bw {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

bool GetUrlPart(CURLU* url, CURLUPart part, unsigned flags, std::string& value) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) return false;
    value = text;
    curl_free(text);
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

ConnectRoute::~ConnectRoute() { curl_slist_free_all(connectTo); }

bool ConnectRoute::Apply(CURL* handle, const std::string& url, InternetError& error) {
    std::string host;
    std::string port;
    if (!HostAndPortOf(url, host, port)) {
        error = InternetError::INVALID_URL;
        return false;
    }
    curl_slist_free_all(connectTo);
    connectTo = nullptr;
    std::string address;
    std::uint16_t mappedPort = 0;
    std::uint16_t requestedPort = 0;
    std::from_chars(port.data(), port.data() + port.size(), requestedPort);
    if (LookupHostOverride(host, requestedPort, address, mappedPort)) {
        const std::string entry =
            host + ":" + port + ":" + address + ":" + std::to_string(mappedPort);
        connectTo = curl_slist_append(nullptr, entry.c_str());
        if (connectTo == nullptr) {
            error = InternetError::OUT_OF_MEMORY;
            return false;
        }
    }
    // nullptr leaves libcurl to read the proxy from the environment; "" uses none.
    curl_easy_setopt(handle, CURLOPT_PROXY, connectTo != nullptr ? "" : nullptr);
    curl_easy_setopt(handle, CURLOPT_CONNECT_TO, connectTo);
    return true;
}

}  // namespace bw
