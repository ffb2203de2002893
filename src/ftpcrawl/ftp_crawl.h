#pragma once

#include <cstdint>

#include "crawl/crawl_environment.h"
#include "crawl/ftp_crawl_request.h"
#include "platform/internet/internet_limits.h"

namespace bw {

// The limits of one FTP crawl.
struct FtpCrawlLimits {
    // Of every connection, reply and transfer; a time-out fails its step for now.
    InternetLimits internet;
    // Most items (the site, directories and pages) the listing files; the rest of the server
    // is not listed.
    std::uint32_t maxListedItems = 1'000'000;
};

// Crawls the site whose files lie on the FTP server request.server, for the host of
// request.domain, on the calling thread: opens the progress display, connects and logs in
// (FtpConnection::Open), lists the server's directories from "/" into a new tree
// (ListFtpDirectories), sorts it, then downloads and reads every page (ReadFtpPage),
// following the work in the log and the progress display. A step refused for good fails
// once; the crawl goes on. Every wait and every step serves env.control (Breathe), and a
// stop it asks for ends the crawl with what was found. The log ends with LogCrawlEnd's
// entries.
//
// True after the page phase ran to its end or was stopped: the progress display then waits
// for the user's OK, which reports the end of the crawl. False when the crawl ended early (no
// connection or login, or stopped before it, no host, a host the tree refuses, a reconnect
// that failed, the view's check failed, the progress display could not be shown): the end is
// reported at once through the progress display's Close; a site not yet made leaves an empty
// tree, else the tree keeps what was built. Both sessions are closed at either end, and the
// crawl's copies of the password are wiped; the request's own is the caller's.
[[nodiscard]] bool CrawlFtpSite(const FtpCrawlRequest& request, const CrawlEnvironment& environment,
                                const FtpCrawlLimits& limits = {});

}  // namespace bw
