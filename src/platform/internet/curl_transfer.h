#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <curl/curl.h>

#include "platform/internet/connect_route.h"
#include "platform/internet/internet_error.h"
#include "platform/internet/internet_limits.h"

namespace bw {

// One libcurl easy handle with the settings every request of the FTP session
// shares: the time limits, the allowed protocols, the host seam and an error
// text, and the multi handle that runs its transfers and keeps their
// connections open between them, so a later transfer to the same server reuses
// them. RAII; use from one thread at a time.
class CurlTransfer {
  public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // False when libcurl could not make a handle.
    [[nodiscard]] bool IsValid() const { return handle != nullptr && multi != nullptr; }
    CURL* Handle() const { return handle; }

    // Points the transfer at url (UTF-8) for protocols (libcurl's list, "http"),
    // with the connect, stall, reply and accept limits and at most
    // timeoutMilliseconds in all; never verbose.
    // The host seam applies (ConnectRoute). Failure: false with error
    // (INVALID_URL, OUT_OF_MEMORY).
    [[nodiscard]] bool Prepare(const std::string& url, const char* protocols,
                               const InternetLimits& limits, long timeoutMilliseconds,
                               InternetError& error);

    // Runs the transfer. CURLE_OK or libcurl's failure code. The transfer waits in slices of
    // at most WAIT_SLICE_MS and, with keepGoing, asks it after each; false aborts the transfer
    // with CURLE_ABORTED_BY_CALLBACK.
    //
    // libcurl can be left with a step to take and neither a socket nor a timer to wake it
    // (libcurl 7.88 after an FTP server's passive reply that came at once), where
    // curl_easy_perform waits a whole second: Perform asks libcurl again at once after
    // anything happened, and waits longer, up to a slice, only while nothing does.
    CURLcode Perform(const std::function<bool()>& keepGoing = {});

    static constexpr int WAIT_SLICE_MS = 25;

    // libcurl's description of the last failure, or empty.
    std::string_view ErrorDetail() const { return errorBuffer; }

  private:
    CURL* handle;
    CURLM* multi;
    ConnectRoute route;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// The session's code for a libcurl failure.
[[nodiscard]] InternetError InternetErrorOfCurl(CURLcode code);

// Makes libcurl ready for use; every user of a libcurl handle calls it first. Thread-safe.
void InitialiseCurlOnce();

}  // namespace bw
