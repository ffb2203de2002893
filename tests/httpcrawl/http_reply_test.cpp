/*
 * Feeds hand-written reply texts to the status check, the reply interpreter and the chunk decoder,
 * and compares what they return with tables of expected values. No network is used: a reply is one
 * complete string, and its literal line ends and zero bytes are part of the input. Successful
 * replies must fill the body and header fields and leave the failure text unset, while refused
 * ones must do the opposite. The decoder is also tried by itself on damaged input, where it has to
 * report that the body is incomplete and still hand over the bytes that arrived.
 */
#include "httpcrawl/http_reply.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "httpcrawl/chunked_body.h"

namespace bw {
namespace {

using namespace std::string_literals;

TEST(IsSuccessStatusTest, Table) {
    // The version must be HTTP/1. followed by a digit, in capitals, and the code must be 200. The
    // line end is not needed, so "HTTP/1.9 200" passes, while "HTTP/1.1 20" stops one digit short
    // and fails.
    const std::pair<std::string, bool> cases[] = {
        {"HTTP/1.1 200 OK\r\n", true},
        {"HTTP/1.0 200 OK\r\n", true},
        {"HTTP/1.9 200", true},
        {"HTTP/1.x 200 OK\r\n", false},
        {"http/1.1 200 OK\r\n", false},
        {"HTTP/2.0 200 OK\r\n", false},
        {"HTTP/1.1 302 Found\r\n", false},
        {"HTTP/1.1 404 Not Found\r\n", false},
        {"HTTP/1.1 20", false},
        {"", false},
    };
    for (const auto& [reply, success] : cases) {
        EXPECT_EQ(IsSuccessStatus(reply), success) << reply;
    }
}

// One reply and the fields it must produce. An empty optional means the header must be reported as
// absent, which differs from present with an empty value, because an unset optional does not
// compare equal to an empty string.
struct ReplyCase {
    const char* what;
    std::string reply;
    std::string body;
    std::optional<std::string> contentLocation;
    std::optional<std::string> lastModified;
    std::optional<std::string> contentType;
};

TEST(InterpretReplyTest, SuccessfulReplies) {
    // Some rows pin down choices that are easy to lose. "3x" as a length keeps 30 of the 36 body
    // bytes, neither 3 nor all of them. A length of 50 with 5 bytes received keeps those 5.
    // X-Original-Content-Length must not be taken for Content-Length, or the body would shrink to
    // "wh". With chunked coding the length of 3 is ignored, since obeying it would leave "hel".
    // The row with zero bytes needs the s suffix, because a plain literal would end at the first
    // zero.
    const ReplyCase cases[] = {
        {"content length",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello",
         "hello",
         {},
         {},
         {}},
        {"no content length: everything after the headers",
         "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n<a href=x>",
         "<a href=x>",
         {},
         {},
         {}},
        {"lower-case name, spaced value",
         "HTTP/1.1 200 OK\r\ncontent-length:    5\r\n\r\nhello!!",
         "hello",
         {},
         {},
         {}},
        {"HTTP/1.0", "HTTP/1.0 200 OK\r\n\r\nold", "old", {}, {}, {}},
        {"length larger than received",
         "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort",
         "short",
         {},
         {},
         {}},
        {"length not a clean number",
         "HTTP/1.1 200 OK\r\nContent-Length: 3x\r\n\r\nabcdefghij"
         "klmnopqrstuvwxyzABCDEFGHIJ",
         "abcdefghijklmnopqrstuvwxyzABCD",
         {},
         {},
         {}},
        {"zero bytes kept",
         "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\na\0b\0c"s,
         "a\0b\0c"s,
         {},
         {},
         {}},
        {"header name inside another header",
         "HTTP/1.1 200 OK\r\nX-Original-Content-Length: 2\r\n\r\nwhole body",
         "whole body",
         {},
         {},
         {}},
        {"headers",
         "HTTP/1.1 200 OK\r\nContent-Location:   /index.html\r\nLast-Modified: Sun, 06 "
         "Nov 1994 08:49:37 GMT\r\nContent-Type: text/html; charset=utf-8\r\n\r\n",
         "", "/index.html", "Sun, 06 Nov 1994 08:49:37 GMT", "text/html; charset=utf-8"},
        {"header text in the body is not a header",
         "HTTP/1.1 200 OK\r\n\r\nContent-Location: /evil\r\n",
         "Content-Location: /evil\r\n",
         {},
         {},
         {}},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<a h\r\n"
         "7;ext=1\r\nref=\"x\"\r\n1\r\n>\r\n0\r\nTrailer: t\r\n\r\n",
         "<a href=\"x\">",
         {},
         {},
         {}},
        {"chunked wins over content length",
         "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n"
         "transfer-encoding: Chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
         "hello",
         {},
         {},
         {}},
        {"bare line feeds", "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi there", "hi", {}, {}, {}},
        {"headers never end",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n",
         "",
         {},
         {},
         "text/html"},
    };
    for (const ReplyCase& c : cases) {
        // A new response for each row keeps fields set by an earlier reply from satisfying a later
        // check.
        HttpResponse response;
        ASSERT_TRUE(InterpretReply(c.reply, response)) << c.what;
        EXPECT_EQ(response.outcome, FetchOutcome::SUCCESS) << c.what;
        // This has to be a fatal check, because the next line dereferences the optional.
        ASSERT_TRUE(response.body.has_value()) << c.what;
        EXPECT_EQ(*response.body, c.body) << c.what;
        // The length counts the bytes kept, not those announced: for "length larger than received"
        // it is 5, not 50.
        EXPECT_EQ(response.bodyLength, c.body.size()) << c.what;
        EXPECT_EQ(response.contentLocation, c.contentLocation) << c.what;
        EXPECT_EQ(response.lastModified, c.lastModified) << c.what;
        EXPECT_EQ(response.contentType, c.contentType) << c.what;
        EXPECT_FALSE(response.failureText.has_value()) << c.what;
    }
}

TEST(InterpretReplyTest, FailuresKeepTheReplyText) {
    // The 404 row carries nine body bytes that must not turn up as a body. "HTTP/2 200" has no
    // HTTP/1. prefix and is refused in spite of its 200.
    const std::string cases[] = {
        "HTTP/1.1 302 Found\r\nLocation: http://elsewhere/\r\n\r\n",
        "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found",
        "HTTP/2 200\r\n\r\n",
        "",
    };
    for (const std::string& reply : cases) {
        HttpResponse response;
        EXPECT_FALSE(InterpretReply(reply, response)) << reply;
        EXPECT_EQ(response.outcome, FetchOutcome::FAILURE_STATUS);
        // Even the empty reply must set the failure text, to an empty string, since an unset
        // optional would not equal it.
        EXPECT_EQ(response.failureText, reply);
        EXPECT_FALSE(response.body.has_value());
        EXPECT_EQ(response.bodyLength, 0u);
        EXPECT_FALSE(response.contentLocation.has_value());
    }
}

TEST(InterpretReplyTest, LongFailureTextIsCut) {
    // The filler alone is as long as the limit, so the status line in front pushes the reply over
    // it. The cut therefore has to drop bytes from the end and keep the status line.
    const std::string reply =
        "HTTP/1.1 500 Oops\r\n\r\n" + std::string(MAX_FAILURE_TEXT_BYTES, 'e');
    HttpResponse response;
    EXPECT_FALSE(InterpretReply(reply, response));
    EXPECT_EQ(response.failureText, reply.substr(0, MAX_FAILURE_TEXT_BYTES));
}

TEST(DecodeChunkedBodyTest, Table) {
    struct Case {
        const char* what;
        std::string encoded;
        bool complete;
        std::string decoded;
    };
    // Sizes are hexadecimal, so "A" announces ten bytes, and an extension after the semicolon is
    // skipped. Without the zero-size chunk the result is incomplete even when the data chunks are
    // whole. A size of 9 with 3 bytes received keeps those 3, but the sixteen-digit size is
    // refused outright and its "ab" is not kept.
    const Case cases[] = {
        {"two chunks", "3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n", true, "abcde"},
        {"upper-case size, extension", "A;name=v\r\n0123456789\r\n0\r\n\r\n", true, "0123456789"},
        {"cut inside a chunk keeps what arrived", "5\r\nhello\r\n9\r\nwor", false, "hellowor"},
        {"no last chunk", "2\r\nab\r\n", false, "ab"},
        {"bad size line", "2\r\nab\r\nzz\r\nmore", false, "ab"},
        {"missing line end after data", "2\r\nabX", false, "ab"},
        {"zero bytes inside", "3\r\na\0b\r\n0\r\n\r\n"s, true, "a\0b"s},
        {"empty", "", false, ""},
        {"absurd size", "FFFFFFFFFFFFFFFF\r\nab", false, ""},
    };
    for (const Case& c : cases) {
        // The old content shows that the decoder replaces its output and does not append to it,
        // even when nothing could be decoded.
        std::string decoded = "old";
        EXPECT_EQ(DecodeChunkedBody(c.encoded, decoded), c.complete) << c.what;
        EXPECT_EQ(decoded, c.decoded) << c.what;
    }
}

}  // namespace
}  // namespace bw
