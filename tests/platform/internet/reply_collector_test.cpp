#include "platform/internet/reply_collector.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

using namespace std::string_literals;

// A reply handed over as libcurl does: its header lines, then its body blocks.
HttpResponse Collect(const std::vector<std::string>& lines, const std::vector<std::string>& blocks,
                     TransferEnd end = TransferEnd::COMPLETE, std::size_t cap = 1024) {
    ReplyCollector collector(cap);
    for (const std::string& line : lines) EXPECT_TRUE(collector.AddHeaderLine(line)) << line;
    for (const std::string& block : blocks) {
        if (!collector.AddBody(block)) break;
    }
    HttpResponse response;
    collector.Finish(end, "why it broke", response);
    return response;
}

TEST(ReplyCollectorTest, KeepsTheFinalReplyAndItsHeaders) {
    const HttpResponse response =
        Collect({"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/2 200 \r\n",
                 "content-location:   /a.html  \r\n", "X-Content-Location: /no.html\r\n",
                 "Last-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n", "Content-Type: text/html\r\n",
                 "Content-Type: text/plain\r\n", "Location:\r\n", "\r\n"},
                {"ab\0c"s, "d"});
    EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "ab\0cd"s);
    EXPECT_EQ(response.bodyLength, 5u);
    EXPECT_EQ(response.contentLocation, "/a.html");
    EXPECT_EQ(response.lastModified, "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(response.contentType, "text/html");  // the first one wins
    EXPECT_FALSE(response.location.has_value());   // an empty value names nothing
    EXPECT_FALSE(response.failureText.has_value());
}

TEST(ReplyCollectorTest, RobotsTagsAndLinksAreKeptEveryOneInOrder) {
    std::vector<std::string> lines = {"HTTP/1.1 200 OK\r\n", "X-Robots-Tag: noindex\r\n",
                                      "link: </a.html>; rel=\"canonical\"\r\n",
                                      "x-robots-tag:  otherbot: nofollow \r\n", "Link:\r\n"};
    for (int i = 0; i < 20; ++i) lines.push_back("X-Robots-Tag: n" + std::to_string(i) + "\r\n");
    lines.push_back("\r\n");
    const HttpResponse response = Collect(lines, {});
    ASSERT_EQ(response.robotsTags.size(), MAX_LISTED_HEADERS);
    EXPECT_EQ(response.robotsTags[0], "noindex");
    EXPECT_EQ(response.robotsTags[1], "otherbot: nofollow");
    EXPECT_EQ(response.robotsTags[2], "n0");
    EXPECT_EQ(response.links, std::vector<std::string>{"</a.html>; rel=\"canonical\""});
}

TEST(ReplyCollectorTest, LongValuesAreCut) {
    const HttpResponse response = Collect(
        {"HTTP/1.1 200 OK\r\n", "Content-Location: /" + std::string(2000, 'a') + "\r\n", "\r\n"},
        {});
    ASSERT_TRUE(response.contentLocation.has_value());
    EXPECT_EQ(response.contentLocation->size(), MAX_HEADER_VALUE_BYTES);
}

TEST(ReplyCollectorTest, AFailureKeepsTheReplyAsItArrived) {
    const std::vector<std::string> lines = {"HTTP/1.1 302 Found\r\n", "Location: /b.html\r\n",
                                            "Retry-After: 3\r\n", "\r\n"};
    const HttpResponse response = Collect(lines, {"moved ", "away"});
    EXPECT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS);
    EXPECT_EQ(response.status, 302);
    EXPECT_EQ(response.failureText,
              "HTTP/1.1 302 Found\r\nLocation: /b.html\r\nRetry-After: 3\r\n\r\nmoved away");
    EXPECT_EQ(response.location, "/b.html");
    EXPECT_EQ(response.retryAfter, "3");
    EXPECT_FALSE(response.body.has_value());
    EXPECT_FALSE(response.lastModified.has_value());

    // A long error page is cut where the text ends.
    const HttpResponse longPage =
        Collect({"HTTP/1.1 404 Not Found\r\n", "\r\n"}, {std::string(MAX_FAILURE_TEXT_BYTES, 'x')});
    ASSERT_TRUE(longPage.failureText.has_value());
    EXPECT_EQ(longPage.failureText->size(), MAX_FAILURE_TEXT_BYTES);
}

TEST(ReplyCollectorTest, AFullBodyStopsTheTransferAndIsStillASuccess) {
    ReplyCollector collector(10);
    ASSERT_TRUE(collector.AddHeaderLine("HTTP/1.0 200 OK\r\n"));
    ASSERT_TRUE(collector.AddHeaderLine("\r\n"));
    EXPECT_TRUE(collector.AddBody("123456"));
    EXPECT_FALSE(collector.AddBody("789abc"));
    EXPECT_TRUE(collector.IsFull());
    HttpResponse response;
    collector.Finish(TransferEnd::COMPLETE, {}, response);
    EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.body, "123456789a");
}

TEST(ReplyCollectorTest, HeadersBeyondTheirLimitStopTheTransferAndBreakTheReply) {
    ReplyCollector collector(10);
    ASSERT_TRUE(collector.AddHeaderLine("HTTP/1.1 200 OK\r\n"));
    const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    bool accepted = true;
    for (int i = 0; accepted && i < 1000; ++i) accepted = collector.AddHeaderLine(line);
    EXPECT_FALSE(accepted);
    HttpResponse response;
    collector.Finish(TransferEnd::CUT_OFF, {}, response);
    EXPECT_EQ(response.outcome, FetchOutcome::BROKEN_REPLY);
    EXPECT_EQ(response.failureText, "its headers are longer than 256 KiB");
    EXPECT_EQ(response.status, 0);
}

TEST(ReplyCollectorTest, LineEndsAndZeroBytesInsideAHeaderBecomeSpaces) {
    const HttpResponse response =
        Collect({"HTTP/1.1 200 OK\r\n", "Content-Location: /a.html\r\rOK forged\0\r\n"s,
                 "Content-Type: text/html\r\n", "\r\n"},
                {"x"});
    EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS);
    EXPECT_EQ(response.contentLocation, "/a.html  OK forged");
    EXPECT_EQ(response.contentType, "text/html");
}

TEST(ReplyCollectorTest, EachEndMakesItsOutcome) {
    const std::vector<std::string> ok = {"HTTP/1.1 200 OK\r\n", "Content-Length: 9\r\n", "\r\n"};
    const std::vector<std::string> cutHead = {"HTTP/1.1 200 OK\r\n", "Content-Ty"};
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> blocks;
        TransferEnd end;
        FetchOutcome outcome;
        std::optional<std::string> body;
        std::optional<std::string> failureText;
    };
    const Case cases[] = {
        {"cut off in the body keeps what came",
         ok,
         {"part"},
         TransferEnd::CUT_OFF,
         FetchOutcome::SUCCESS,
         "part",
         std::nullopt},
        {"cut off before any of the body is no answer",
         ok,
         {},
         TransferEnd::CUT_OFF,
         FetchOutcome::BROKEN_REPLY,
         std::nullopt,
         "why it broke"},
        {"cut off in the headers is no answer",
         cutHead,
         {},
         TransferEnd::CUT_OFF,
         FetchOutcome::BROKEN_REPLY,
         std::nullopt,
         "why it broke"},
        {"headers that merely stop are no answer either",
         cutHead,
         {},
         TransferEnd::COMPLETE,
         FetchOutcome::BROKEN_REPLY,
         std::nullopt,
         "why it broke"},
        {"too slow says under which floor",
         ok,
         {"part"},
         TransferEnd::TOO_SLOW,
         FetchOutcome::TOO_SLOW,
         std::nullopt,
         "why it broke"},
        {"timed out drops what came",
         ok,
         {"part"},
         TransferEnd::TIMED_OUT,
         FetchOutcome::TIMED_OUT,
         std::nullopt,
         ""},
        {"insecure says why",
         {},
         {},
         TransferEnd::INSECURE,
         FetchOutcome::INSECURE,
         std::nullopt,
         "why it broke"},
        {"stopped",
         ok,
         {"part"},
         TransferEnd::STOPPED,
         FetchOutcome::STOPPED,
         std::nullopt,
         std::nullopt},
        {"no connection",
         {},
         {},
         TransferEnd::NO_CONNECTION,
         FetchOutcome::NO_CONNECTION,
         std::nullopt,
         std::nullopt},
        {"broken before a status",
         {},
         {},
         TransferEnd::CUT_OFF,
         FetchOutcome::FAILURE_STATUS,
         std::nullopt,
         "why it broke"},
        {"only an interim reply",
         {"HTTP/1.1 100 Continue\r\n", "\r\n"},
         {},
         TransferEnd::CUT_OFF,
         FetchOutcome::FAILURE_STATUS,
         std::nullopt,
         "HTTP/1.1 100 Continue\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const HttpResponse response = Collect(c.lines, c.blocks, c.end);
        EXPECT_EQ(response.outcome, c.outcome) << c.what;
        EXPECT_EQ(response.body, c.body) << c.what;
        EXPECT_EQ(response.failureText, c.failureText) << c.what;
    }
}

}  // namespace
}  // namespace bw
