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

class FtpConnectionTest : public test::FtpCrawlTest {
  protected:
    // The entries before the listing phase: all of them when the crawl ended there.
    std::vector<std::u16string> ConnectionEntries() const {
        std::vector<std::u16string> entries = Entries();
        entries.resize(entries.size() - EntriesAfterLogin().size());
        return entries;
    }
};

struct ConnectionCase {
    const char* name;
    std::function<FtpScript(FtpScript)> faults;
    std::u16string server;
    std::u16string password;
    long replySeconds;
    bool connected;
    std::vector<std::u16string> entries;
    std::size_t pauses;     // of FTP_RETRY_DELAY_MS each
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
    const std::u16string refused = u"00002eec The server refused the user name or password.";
    const std::u16string timedOut = u"00002ee6 The operation timed out.";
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
          u"Failed Internet FTP Connect Passive Mode ftp.example.test 00002eed The server "
          u"refused the request. 502 Passive mode is not allowed.",
          ACTIVE_OK},
         0,
         2},
        {"wrong password",
         same,
         test::FTP_SERVER,
         u"wrong",
         30,
         false,
         {ATTEMPT_OK, OPEN_OK,
          u"Failed Internet FTP Connect Passive Mode ftp.example.test " + refused +
              u" 530 Authentication failed."},
         0,
         1},
        {"wrong password echoed by the server",
         [](FtpScript script) { return script.EchoPassword(); },
         test::FTP_SERVER,
         u"Wr0ng-Pa55",
         30,
         false,
         {ATTEMPT_OK, OPEN_OK,
          u"Failed Internet FTP Connect Passive Mode ftp.example.test " + refused + u" 530"},
         0,
         1},
        {"a login in the server field",
         same,
         u"crawler:Pa55-word@ftp.example.test",
         u"Pa55-word",
         30,
         false,
         {u"Failed Internet FTP Attempt Connect 00002ee2 The address is invalid."},
         0,
         0},
        {"a server that never greets",
         [](FtpScript script) { return script.SilentBeforeGreeting(); }, test::FTP_SERVER,
         u"Pa55-word", 1, false,
         Repeated({ATTEMPT_OK, OPEN_OK,
                   u"Failed Internet FTP Connect Passive Mode ftp.example.test " + timedOut,
                   u"Failed Internet FTP Connect Active Mode ftp.example.test " + timedOut},
                  3),
         2, 0},
    };
    for (const ConnectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        harness.log.ClearLog();
        pauses.clear();
        harness.finishedCount = 0;
        limits.internet.replySeconds = c.replySeconds;
        Start(c.faults(Script()));

        EXPECT_EQ(Crawl(c.server, c.password), c.connected);

        EXPECT_THAT(ConnectionEntries(), ElementsAreArray(c.entries));
        EXPECT_EQ(pauses, std::vector<std::uint32_t>(c.pauses, FTP_RETRY_DELAY_MS));
        EXPECT_EQ(CountCommands("PASS "), c.passwords);
        EXPECT_EQ(harness.finishedCount, c.connected ? 0 : 1);
        EXPECT_THAT(LogText(), Not(HasSubstr("Pa55")));
        EXPECT_THAT(LogText(), Not(HasSubstr("Wr0ng")));
    }
}

TEST_F(FtpConnectionTest, AnUnreachableServerIsTriedInThreeCyclesWithAPauseBetween) {
    test::RefusingPort refusing;
    const std::u16string server = u"127.0.0.1:" + Utf8ToWide(std::to_string(refusing.Port()));
    const std::u16string cannotConnect = u"00002ee5 The connection to the server failed.";

    EXPECT_FALSE(Crawl(server));

    EXPECT_THAT(Entries(),
                ElementsAreArray(Repeated(
                    {ATTEMPT_OK, OPEN_OK,
                     u"Failed Internet FTP Connect Passive Mode " + server + u" " + cannotConnect,
                     u"Failed Internet FTP Connect Active Mode " + server + u" " + cannotConnect},
                    3)));
    EXPECT_EQ(pauses, std::vector<std::uint32_t>(2, FTP_RETRY_DELAY_MS));
    EXPECT_EQ(harness.finishedCount, 1);
    EXPECT_EQ(harness.tree.count(), 0u) << "nothing was started";
}

}  // namespace
}  // namespace bw
