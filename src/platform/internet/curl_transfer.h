#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/internet/internet_error.h"
#include "platform/internet/internet_limits.h"

namespace bw {

// One libcurl easy handle with the settings every request of the Internet
// session shares: the time limits, the allowed protocols, the host seam and an
// error text. The handle keeps its connections open between transfers, so a
// later transfer to the same server reuses them. RAII; use from one thread at a
// time.
class CurlTransfer {
  public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // False when libcurl could not make a handle.
    [[nodiscard]] bool IsValid() const { return handle != nullptr; }
    CURL* Handle() const { return handle; }

    // Points the transfer at url (UTF-8) for protocols (libcurl's list, "http"),
    // with the connect, stall, reply and accept limits and at most
    // timeoutMilliseconds in all; never verbose.
    // A host mapped by the host seam is reached at 127.0.0.1 and its port,
    // without a proxy. Failure: false with error (INVALID_URL, OUT_OF_MEMORY).
    [[nodiscard]] bool Prepare(const std::string& url, const char* protocols,
                               const InternetLimits& limits, long timeoutMilliseconds,
                               InternetError& error);

    // Runs the transfer. CURLE_OK or libcurl's failure code. With keepGoing, the transfer
    // waits in slices of at most WAIT_SLICE_MS and asks it after each; false aborts the
    // transfer with CURLE_ABORTED_BY_CALLBACK.
    CURLcode Perform(const std::function<bool()>& keepGoing = {});

    static constexpr int WAIT_SLICE_MS = 25;

    // libcurl's description of the last failure, or empty.
    std::string_view ErrorDetail() const { return errorBuffer; }

  private:
    CURL* handle;
    curl_slist* connectTo = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The session's code for a libcurl failure.
[[nodiscard]] InternetError InternetErrorOfCurl(CURLcode code);

// Resolves reference against the absolute address base (RFC 3986), both UTF-8.
// Success: resolved and its lower-case scheme. False when either cannot be parsed.
[[nodiscard]] bool ResolveUrlReference(const std::string& base, const std::string& reference,
                                       std::string& resolved, std::string& scheme);

}  // namespace bw
