// The connection's steps as the crawl logs them: modes, refused logins, refused server fields,
// silent and unreachable servers.
#include "ftpcrawl/ftp_connection.h"

#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/utf8_text.h"
#include "ftp_crawl_fixture.h"

namespace bw {
namespace {

using test::FtpScript;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char16_t ATTEMPT_OK[] = u"OK Internet FTP Attempt Connect";
constexpr char16_t OPEN_OK[] = u"OK Internet FTP Open";
constexpr char16_t PASSIVE_OK[] = u"OK Internet FTP Connect Passive Mode ftp.example.test";
constexpr char16_t ACTIVE_OK[] = u"OK Internet FTP Connect Active Mode ftp.example.test";
constexpr char16_t NOTHING_FOUND[] =
    u"Nothing found: no page of the site could be found, so there is no map to generate";

class FtpConnectionTest : public test::FtpCrawlTest {
  protected:
    // The entries before the listing phase: all of them, the crawl's end included, when the
    // crawl ended there.
    std::vector<std::u16string> ConnectionEntries() const {
        std::vector<std::u16string> entries = Entries();
        entries.resize(entries.size() - EntriesAfterLogin().size());
        return entries;
    }
};

// The entries an early end adds when no site was made.
std::vector<std::u16string> WithEarlyEnd(std::vector<std::u16string> entries) {
    entries.push_back(NOTHING_FOUND);
    entries.push_back(test::Summary(0, 0, 0, 0));
    return entries;
}

struct ConnectionCase {
    const char* name;
    std::function<FtpScript(FtpScript)> faults;
    std::u16string server;
    std::u16string password;
    long replySeconds;
    bool connected;
    std::vector<std::u16string> entries;
    double pauses;          // in FTP_RETRY_DELAY_MS
    std::size_t passwords;  // PASS commands the server received
};

std::vector<std::u16string> Repeated(const std::vector<std::u16string>& cycle, int times) {
    std::vector<std::u16string> all;
    for (int i = 0; i < times; ++i) all.insert(all.end(), cycle.begin(), cycle.end());
    return all;
}

TEST_F(FtpConnectionTest, EachStepIsLoggedAndOnlyFailuresForNowAreTriedAgain) {
    site.Write("index.html", "<p>home</p>");
    const auto same = [](FtpScript script) { return script; };
    const std::u16string refused = u": The server refused the user name or password: 530";
    const std::u16string timedOut = u": The operation timed out.";
    const std::vector<ConnectionCase> cases = {
        {"passive mode",
         same,
         test::FTP_SERVER,
         u"Pa55-word",
         30,
         true,
         {ATTEMPT_OK, OPEN_OK, PASSIVE_OK},
         0,
         1},
        {"passive mode refused",
         [](FtpScript script) { return script.RefusePassive(); },
         test::FTP_SERVER,
         u"Pa55-word",
         30,
         true,
         {ATTEMPT_OK, OPEN_OK,
          u"Failed Internet FTP Connect Passive Mode ftp.example.test: The server refused the "
          u"request: 502 Passive mode is not allowed.",
          ACTIVE_OK},
         0,
         2},
        {"wrong password", same, test::FTP_SERVER, u"wrong", 30, false,
         WithEarlyEnd({ATTEMPT_OK, OPEN_OK,
                       u"Failed Internet FTP Connect Passive Mode ftp.example.test" + refused +
                           u" Authentication failed."}),
         0, 1},
        {"wrong password echoed by the server",
         [](FtpScript script) { return script.EchoPassword(); }, test::FTP_SERVER, u"Wr0ng-Pa55",
         30, false,
         WithEarlyEnd({ATTEMPT_OK, OPEN_OK,
                       u"Failed Internet FTP Connect Passive Mode ftp.example.test" + refused}),
         0, 1},
        {"a login in the server field", same, u"crawler:Pa55-word@ftp.example.test", u"Pa55-word",
         30, false, WithEarlyEnd({u"Failed Internet FTP Attempt Connect: The address is invalid."}),
         0, 0},
        {"a server that never greets",
         [](FtpScript script) { return script.SilentBeforeGreeting(); }, test::FTP_SERVER,
         u"Pa55-word", 1, false,
         WithEarlyEnd(
             Repeated({ATTEMPT_OK, OPEN_OK,
                       u"Failed Internet FTP Connect Passive Mode ftp.example.test" + timedOut,
                       u"Failed Internet FTP Connect Active Mode ftp.example.test" + timedOut},
                      3)),
         2, 0},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness.log.ClearLog();
        pausedMs = 0;
        harness.finishedCount = 0;
        limits.internet.replySeconds = c.replySeconds;
        Start(c.faults(Script()));

        EXPECT_EQ(Crawl(c.server, c.password), c.connected);

        EXPECT_THAT(ConnectionEntries(), ElementsAreArray(c.entries));
        EXPECT_EQ(Pauses(), c.pauses);
        EXPECT_EQ(CountCommands("PASS "), c.passwords);
        EXPECT_EQ(harness.finishedCount, c.connected ? 0 : 1);
        EXPECT_THAT(LogText(), Not(HasSubstr("Pa55")));
        EXPECT_THAT(LogText(), Not(HasSubstr("Wr0ng")));
    }
}

TEST_F(FtpConnectionTest, AnUnreachableServerIsTriedInThreeCyclesWithAPauseBetween) {
    test::RefusingPort refusing;
    const std::u16string server = u"127.0.0.1:" + Utf8ToWide(std::to_string(refusing.Port()));
    const std::u16string cannotConnect = u": The connection to the server failed.";

    EXPECT_FALSE(Crawl(server));

    EXPECT_THAT(Entries(),
                ElementsAreArray(WithEarlyEnd(
                    Repeated({ATTEMPT_OK, OPEN_OK,
                              u"Failed Internet FTP Connect Passive Mode " + server + cannotConnect,
                              u"Failed Internet FTP Connect Active Mode " + server + cannotConnect},
                             3))));
    EXPECT_EQ(Pauses(), 2.0);
    EXPECT_EQ(harness.finishedCount, 1);
    EXPECT_EQ(harness.tree.count(), 0u) << "nothing was started";
}

}  // namespace
}  // namespace bw
