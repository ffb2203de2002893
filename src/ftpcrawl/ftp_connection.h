#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "crawl/ftp_crawl_request.h"
#include "httpcrawl/site_server_probe.h"
#include "platform/internet/ftp_session.h"
#include "platform/internet/internet_limits.h"

namespace bw {

class ProcessingLog;

// Connection cycles of one Open.
inline constexpr int FTP_CONNECT_CYCLES = 3;
// Repetitions of a step that failed for now, on the same connection.
inline constexpr int FTP_RETRIES = 3;
// New connections for a step whose repetitions failed for now.
inline constexpr int FTP_RECONNECTS = 3;
// The pause between connection cycles and before each repetition of a step.
inline constexpr std::uint32_t FTP_RETRY_DELAY_MS = 1000;
// A pause is slept in slices of this length, keepGoing asked after each.
inline constexpr std::uint32_t FTP_PAUSE_SLICE_MS = 50;

// How a step run through FtpConnection::RunStep ended.
enum class FtpStepEnd {
    DONE,             // it succeeded
    GIVEN_UP,         // refused for good, or failing for now after every retry and reconnect
    STOPPED,          // keepGoing answered false: the crawl is stopping
    CONNECTION_LOST,  // a reconnect failed, or the server refused the login: the crawl ends
};

// The FTP crawl's connection to the server: the FTP session that holds the login for the whole
// crawl, and the probe of the site's web server through which link extraction asks about
// directory links. Every
// step is logged under the stage selected for it; a failed entry says why: the session's
// description of its error and, when the server answered, its reply (code and one-line text:
// "The server refused the request: 550 No such file or directory."). A step that keepGoing
// stopped is not logged. The server field is logged only once the session has accepted it as
// a plain host, so it never shows a "user:password@". The request must outlive the connection.
class FtpConnection {
  public:
    // keepGoing is asked while the sessions wait and during pauses: its false stops them.
    FtpConnection(const FtpCrawlRequest& request, ProcessingLog& log, const InternetLimits& limits,
                  std::function<bool()> keepGoing);

    // Connects and logs in, in up to FTP_CONNECT_CYCLES cycles with FTP_RETRY_DELAY_MS between
    // them. A cycle: "Internet FTP Attempt Connect" (the server field and login are taken),
    // "Internet FTP Open" (the probe's fetch pool), then "Internet FTP Connect Passive Mode" and,
    // when that fails, "Internet FTP Connect Active Mode", each a login that lists "/" in its
    // mode, logged with the server. Success: true, rootListing holds that listing of "/".
    // False after the last cycle, and at once when the server field is refused, the server
    // refuses the login (never a second password attempt) or keepGoing stops it.
    [[nodiscard]] bool Open(FtpListingReply& rootListing);

    // Runs one step: attempt performs it on Session() and answers true when done, else has
    // logged its failure (LogFailure). A failure for now is repeated FTP_RETRIES times after a
    // pause each, then after each of FTP_RECONNECTS new connections (Open, with its entries)
    // as often again; a failure for good is not repeated.
    [[nodiscard]] FtpStepEnd RunStep(const std::function<bool()>& attempt);

    // Logs the selected stage as failed, with detail and why the session's last operation
    // failed; nothing when it was stopped.
    void LogFailure(std::u16string_view detail = {});

    FtpSession& Session() { return session; }
    SiteServerProbe& Internet() { return internet; }

    // Ends the FTP session.
    void Close();

  private:
    // One connection cycle; false when it failed. lastChance: the failure ends Open.
    bool Cycle(FtpListingReply& rootListing, bool& lastChance);
    bool LogIn(FtpMode mode, FtpListingReply& rootListing);
    // Sleeps FTP_RETRY_DELAY_MS; false when keepGoing stopped it.
    bool Pause();

    const FtpCrawlRequest& request;
    ProcessingLog& log;
    std::function<bool()> keepGoing;
    FtpSession session;
    SiteServerProbe internet;
};

}  // namespace bw
