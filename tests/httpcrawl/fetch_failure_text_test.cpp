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
        {FetchOutcome::FAILURE_STATUS, 0, "SSH-2.0-OpenSSH\r\n", u"The reply is not HTTP"},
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
