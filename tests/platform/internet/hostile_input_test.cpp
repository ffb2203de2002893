// Mutated replies, dates and waits of every shape: the readers must stay inside their input
// (the sanitizer build checks each access) and keep their outputs consistent.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/internet/http_date.h"
#include "platform/internet/reply_collector.h"
#include "platform/internet/retry_after.h"

namespace bw {
namespace {

const std::string SEEDS[] = {
    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
    "Content-Location: /a.html\r\n\r\nhello",
    "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nabcdef",
    "HTTP/1.1 302 Found\r\nLocation: /b\r\nRetry-After: 5\r\n\r\nmoved",
};

// Replaces, inserts or deletes a few bytes, with a bias towards the bytes the readers react to.
std::string Mutate(std::string text, std::mt19937& random) {
    static const char SPECIAL[] = "\r\n :;,0aF\0";
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < edits; ++i) {
        const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
        const char byte = random() % 2 ? SPECIAL[random() % (sizeof SPECIAL)]
                                       : static_cast<char>(random() & 0xFF);
        switch (random() % 3) {
            case 0:
                if (at < text.size()) {
                    text[at] = byte;
                }
                break;
            case 1:
                text.insert(at, 1, byte);
                break;
            default:
                if (at < text.size()) {
                    text.erase(at, 1 + random() % 8);
                }
                break;
        }
    }
    return text;
}

// Hands the reply over as libcurl does: line by line up to the empty line, then the body.
HttpResponse Collect(std::string_view reply, std::size_t& bodyStart) {
    ReplyCollector collector(64);
    std::size_t position = 0;
    bool ended = false;
    while (position < reply.size() && !ended) {
        const std::size_t lineFeed = reply.find('\n', position);
        const std::size_t length =
            lineFeed == std::string_view::npos ? reply.size() - position : lineFeed + 1 - position;
        const std::string_view line = reply.substr(position, length);
        position += length;
        EXPECT_TRUE(collector.AddHeaderLine(line));
        // An interim reply's headers are followed by the next reply's.
        const bool interim = collector.Status() >= 100 && collector.Status() < 200;
        ended = (line == "\r\n" || line == "\n") && !interim;
    }
    bodyStart = position;
    static_cast<void>(collector.AddBody(reply.substr(position)));
    HttpResponse response;
    collector.Finish(TransferEnd::CUT_OFF, {}, response);
    return response;
}

TEST(HostileInputTest, MutatedRepliesAreReadConsistently) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 20000; ++round) {
        const std::string reply = Mutate(SEEDS[round % std::size(SEEDS)], random);
        std::size_t bodyStart = 0;
        const HttpResponse response = Collect(reply, bodyStart);
        if (response.outcome == FetchOutcome::SUCCESS) {
            ASSERT_EQ(response.status, 200) << reply;
            ASSERT_TRUE(response.body.has_value());
            ASSERT_EQ(response.bodyLength, response.body->size());
            ASSERT_LE(response.body->size(), 64u);
            ASSERT_EQ(reply.substr(bodyStart, response.body->size()), *response.body);
            ASSERT_FALSE(response.failureText.has_value());
        } else if (response.outcome == FetchOutcome::BROKEN_REPLY) {
            ASSERT_EQ(response.status, 0) << reply;
            ASSERT_FALSE(response.body.has_value());
        } else {
            ASSERT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS) << reply;
            ASSERT_NE(response.status, 200) << reply;
            ASSERT_TRUE(response.failureText.has_value());
            ASSERT_NE(reply.find(*response.failureText), std::string::npos) << reply;
            ASSERT_FALSE(response.body.has_value());
        }
    }
}

TEST(HostileInputTest, MutatedDatesAndWaitsStayInBounds) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        HttpDate date{};
        static_cast<void>(ParseHttpDate(Mutate("Sun, 06 Nov 1994 08:49:37 GMT", random), date));
        ASSERT_EQ(date.wMilliseconds, 0);
        ASSERT_LE(date.wMonth, 12);
        ASSERT_LE(date.wDayOfWeek, 6);

        std::uint32_t delay = 12345;
        const std::string wait =
            Mutate(round % 2 ? "120" : "Sun, 06 Nov 1994 08:49:37 GMT", random);
        if (RetryAfterDelay(wait, 784111000, 60'000, delay)) {
            ASSERT_LE(delay, 60'000u) << wait;
        } else {
            ASSERT_EQ(delay, 12345u) << wait;
        }
    }
}

}  // namespace
}  // namespace bw
