#pragma once

#include <string>

#include <curl/curl.h>

#include "platform/internet/internet_error.h"

namespace bw {

// Where a libcurl transfer connects. A host mapped by the host seam is reached at 127.0.0.1
// and its mapped port, never through a proxy; any other host as its address says, through
// the proxy that the environment names (http_proxy, https_proxy, no_proxy), as other tools
// on the system take it. Owns the list it hands to libcurl, which must outlive the
// transfer. One transfer at a time.
class ConnectRoute {
  public:
    ConnectRoute() = default;
    ~ConnectRoute();
    ConnectRoute(const ConnectRoute&) = delete;
    ConnectRoute& operator=(const ConnectRoute&) = delete;

    // Sets CURLOPT_CONNECT_TO and CURLOPT_PROXY of handle for url (UTF-8). Failure: false
    // with error INVALID_URL (url has no host) or OUT_OF_MEMORY.
    [[nodiscard]] bool Apply(CURL* handle, const std::string& url, InternetError& error);

  private:
    curl_slist* connectTo = nullptr;
};

}  // namespace bw
