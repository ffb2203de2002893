// Mutated replies and dates of every shape: the readers must stay inside their input (the
// sanitizer build checks each access) and keep their outputs consistent.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "httpcrawl/chunked_body.h"
#include "httpcrawl/http_date.h"
#include "httpcrawl/http_reply.h"

namespace bw {
namespace {

const std::string SEEDS[] = {
    "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nLast-Modified: Sun, 06 Nov 1994 08:49:37 GMT\r\n"
    "Content-Location: /a.html\r\n\r\nhello",
    "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n2;x\r\nef\r\n0\r\n\r\n",
    "HTTP/1.1 302 Found\r\nLocation: /b\r\n\r\n",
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

TEST(HostileInputTest, MutatedRepliesAreReadConsistently) {
    std::mt19937 random(20261220);
    for (int round = 0; round < 20000; ++round) {
        const std::string reply = Mutate(SEEDS[round % std::size(SEEDS)], random);
        HttpResponse response;
        const bool success = InterpretReply(reply, response);
        ASSERT_EQ(success, IsSuccessStatus(reply)) << reply;
        if (success) {
            ASSERT_TRUE(response.body.has_value());
            ASSERT_EQ(response.bodyLength, response.body->size());
            ASSERT_LE(response.body->size(), reply.size());
            ASSERT_FALSE(response.failureText.has_value());
        } else {
            ASSERT_EQ(response.failureText, reply);
            ASSERT_FALSE(response.body.has_value());
        }
    }
}

TEST(HostileInputTest, MutatedChunkedBodiesAndDatesStayInBounds) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const std::string encoded = Mutate("5\r\nhello\r\n3\r\nabc\r\n0\r\n\r\n", random);
        std::string decoded;
        static_cast<void>(DecodeChunkedBody(encoded, decoded));
        ASSERT_LE(decoded.size(), encoded.size());

        HttpDate date{};
        static_cast<void>(ParseHttpDate(Mutate("Sun, 06 Nov 1994 08:49:37 GMT", random), date));
        ASSERT_EQ(date.wMilliseconds, 0);
        ASSERT_LE(date.wMonth, 12);
        ASSERT_LE(date.wDayOfWeek, 6);
    }
}

}  // namespace
}  // namespace bw
