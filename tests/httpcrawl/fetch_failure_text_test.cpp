// What the log says about each way a fetch can fail.
#include "httpcrawl/fetch_failure_text.h"

#include <cerrno>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(FetchFailureTextTest, SaysWhyInAFewWords) {
    struct Case {
        FetchOutcome outcome;
        int systemError;
        std::optional<std::string> reply;
        std::u16string text;
    };
    const Case cases[] = {
        {FetchOutcome::NAME_NOT_FOUND, 0, {}, u"Host not found"},
        {FetchOutcome::NO_CONNECTION, ECONNREFUSED, {}, u"Connection refused"},
        {FetchOutcome::NO_CONNECTION, ENETUNREACH, {}, u"Network unreachable"},
        {FetchOutcome::NO_CONNECTION, EACCES, {}, u"No connection: Permission denied"},
        {FetchOutcome::TIMED_OUT, 0, "", u"Timed out"},
        {FetchOutcome::REFUSED, 0, {}, u"The address cannot be asked for (too long or not valid)"},
        {FetchOutcome::FAILURE_STATUS, 0, "HTTP/1.1 404 Not Found\r\nServer: x\r\n\r\nbody",
         u"HTTP status 404 Not Found"},
        {FetchOutcome::FAILURE_STATUS, 0, "HTTP/1.0 503 Service Unavailable\n\n",
         u"HTTP status 503 Service Unavailable"},
        // Bytes that are no text stay out; a long reason phrase is cut.
        {FetchOutcome::FAILURE_STATUS, 0, "HTTP/1.1 500 Bad\x01\xff Thing\r\n",
         u"HTTP status 500 Bad Thing"},
        {FetchOutcome::FAILURE_STATUS, 0, "HTTP/1.1 302 " + std::string(200, 'x'),
         u"HTTP status 302 " + std::u16string(76, u'x')},
        {FetchOutcome::FAILURE_STATUS, 0, "HTTP/1.1", u"HTTP status missing"},
        {FetchOutcome::FAILURE_STATUS, 0, "", u"No reply: the server closed the connection"},
        // Without a status line the text is why the reply could not be read.
        {FetchOutcome::FAILURE_STATUS, 0, "Received HTTP/0.9 when not allowed",
         u"The reply is not HTTP: Received HTTP/0.9 when not allowed"},
        // Whatever the text, the entry stays one line of at most 300 characters.
        {FetchOutcome::FAILURE_STATUS, 0, "Weird\r\nOK Getting HTTP Page /forged\r\n",
         u"The reply is not HTTP: Weird"},
        {FetchOutcome::FAILURE_STATUS, 0, "\x1b[2J" + std::string(70000, 'y'),
         u"The reply is not HTTP: \\x1B[2J" + std::u16string(300 - 23 - 7, u'y')},
        {FetchOutcome::REFUSED, 0, "Blocked by robots.txt: Disallow: /a",
         u"Blocked by robots.txt: Disallow: /a"},
        {FetchOutcome::INSECURE, 0, "SSL certificate problem: self-signed certificate",
         u"No secure connection: SSL certificate problem: self-signed certificate"},
        {FetchOutcome::TOO_SLOW, 0, "under 1024 bytes a second for 15 s",
         u"Too slow: under 1024 bytes a second for 15 s"},
        {FetchOutcome::BROKEN_REPLY, 0, "the connection ended inside its headers",
         u"Broken reply: the connection ended inside its headers"},
        {FetchOutcome::BROKEN_REPLY, 0, "Invalid\nOK Getting HTTP Page /forged",
         u"Broken reply: Invalid"},
        {FetchOutcome::STOPPED, 0, {}, u""},
        {FetchOutcome::SUCCESS, 0, {}, u""},
    };
    for (const Case& c : cases) {
        HttpResponse response;
        response.outcome = c.outcome;
        response.systemError = c.systemError;
        response.failureText = c.reply;
        EXPECT_EQ(FetchFailureText(response), c.text) << static_cast<int>(c.outcome);
    }
}

}  // namespace
}  // namespace bw
