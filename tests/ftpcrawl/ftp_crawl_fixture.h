#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ftpcrawl/ftp_connection.h"
#include "ftpcrawl/ftp_crawl.h"
#include "httpcrawl/crawl_harness.h"
#include "platform/net/host_override.h"
#include "platform/services/clock.h"
#include "platform/services/sleep.h"
#include "servers/refusing_port.h"
#include "servers/scripted_ftp_server.h"
#include "site_image.h"

namespace bw::test {

inline constexpr char16_t FTP_SERVER[] = u"ftp.example.test";
inline constexpr char16_t SITE_DOMAIN[] = u"www.example.test";
inline constexpr char FTP_USER[] = "crawler";
inline constexpr char FTP_PASSWORD[] = "Pa55-word";

// An FTP crawl against the scripted FTP server: the site folder it serves, the server reached
// as ftp.example.test, the site's own host www.example.test sent to a refusing port (so the
// directory probe fails at once instead of asking the name service), the crawl's environment
// with recorders for the windows, the time the crawl paused for, counted instead of slept,
// and a clock that moves only when a test moves it. No mirror: the crawl builds the tree
// unmirrored and leaves the view to Rebuild.
class FtpCrawlTest : public ::testing::Test {
  protected:
    FtpCrawlTest();

    // The folder and the one account; add faults to it.
    FtpScript Script() const {
        return FtpScript().Serve(site.Root()).Account(FTP_USER, FTP_PASSWORD);
    }
    // Starts a server playing script (a new one, with a new command log, each time).
    void Start(const FtpScript& script);
    // Runs the crawl with the server field and password given.
    bool Crawl(std::u16string server = FTP_SERVER, std::u16string password = u"Pa55-word");

    // The log's entries after the line of page rules that opens every crawl (the default
    // rules: any other line stays, and shows).
    std::vector<std::u16string> Entries() const {
        std::vector<std::u16string> entries = harness.Entries();
        if (!entries.empty() &&
            entries.front() ==
                u"Page rules: a folder's index file named by its own name, no exclusion rules") {
            entries.erase(entries.begin());
        }
        return entries;
    }
    // The entries from the first one of the listing phase on (the connection's before it),
    // without the summary's time.
    std::vector<std::u16string> EntriesAfterLogin() const;
    // The pauses the crawl made, in retry delays (1.5 for a pause and a half).
    double Pauses() const { return static_cast<double>(pausedMs) / FTP_RETRY_DELAY_MS; }
    std::size_t CountCommands(std::string_view start) const;
    // The whole log text in UTF-8, for searching.
    std::string LogText() const;

    SiteImage site;
    std::optional<ScriptedFtpServer> server;
    std::optional<ScopedHostOverride> ftpHost;
    RefusingPort webPort;
    ScopedHostOverride webHost{"www.example.test", webPort.Port()};
    CrawlHarness harness;
    FtpCrawlLimits limits;
    // The page rules every crawl of the test is asked with.
    PageRuleSettings pageRules;
    // The milliseconds slept so far; onSleep (when set) runs after each sleep with them.
    std::uint64_t pausedMs = 0;
    std::function<void(std::uint64_t)> onSleep;
    ScopedSleepOverride sleep{[this](std::uint32_t milliseconds) {
        pausedMs += milliseconds;
        if (onSleep) onSleep(pausedMs);
    }};
    // The clock's reading; clockStep is added at every reading.
    std::uint64_t clockNow = 0;
    std::uint64_t clockStep = 0;
    ScopedClockOverride clock{[this] { return clockNow += clockStep; }};
};

// Seconds since 1970 of a UTC date and time.
std::int64_t UtcSeconds(int year, int month, int day, int hour = 12, int minute = 0);

// The tree's date of a page as "YYYY-MM-DD"; "none" when it has none.
std::string DateOf(const SiteTree& tree, std::uint32_t page);
// The UTC date of seconds since 1970 as "YYYY-MM-DD".
std::string UtcDateText(std::int64_t seconds);

}  // namespace bw::test
