#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/internet/internet_error.h"
#include "platform/internet/internet_limits.h"
#include "platform/internet/url_request.h"

namespace bw {

// The Internet session through which the crawls reach servers other than by
// their own socket client. It starts closed; Open makes it usable and Close (or
// destruction) ends it. Every operation is synchronous, answers true when done,
// and records why it failed in LastError. One thread at a time.
//
// It opens HTTP requests (the directory probe); FtpSession (ftp_session.h)
// makes the FTP connection, listings and file reads on the same CurlTransfer
// settings.
class InternetSession {
  public:
    InternetSession() = default;
    explicit InternetSession(const InternetLimits& limits) : limits(limits) {}

    // Opens the session. False (OUT_OF_MEMORY) when libcurl cannot be used.
    [[nodiscard]] bool Open();
    void Close() { open = false; }
    [[nodiscard]] bool IsOpen() const { return open; }
    // Asked at least every CurlTransfer::WAIT_SLICE_MS while a request waits; false ends the
    // request (STOPPED). Empty: requests wait without asking.
    void SetKeepGoing(std::function<bool()> hook) { keepGoing = std::move(hook); }

    // Sends a GET for url ("http://" addresses only; encoded, as
    // InternetCanonicalizeUrl makes them) and follows redirects, at most
    // MAX_REDIRECTS and only to http addresses, within the session's limits.
    // Reads the headers of the final reply and no body; the connection is
    // dropped before this returns. Any final status opens the request.
    // Success: request open with those headers. Failure: false, request closed,
    // LastError says why.
    [[nodiscard]] bool OpenUrl(std::u16string_view url, UrlRequest& request);

    [[nodiscard]] InternetError LastError() const { return lastError; }
    // The description of LastError with libcurl's own detail, for log entries.
    [[nodiscard]] const std::u16string& LastErrorText() const { return lastErrorText; }

    static constexpr int MAX_REDIRECTS = 10;

  private:
    bool Fail(InternetError error, std::string_view detail = {});
    void Succeed();

    InternetLimits limits;
    std::function<bool()> keepGoing;
    bool open = false;
    InternetError lastError = InternetError::NONE;
    std::u16string lastErrorText;
};

}  // namespace bw
