/*
 * Checks the two steps that turn a host and path into something to send: composing the GET request
 * and splitting the host into a name and port. Requests are compared byte for byte, and hosts or
 * paths that could break the request's line structure must be refused. Both functions report
 * refusal through their result; the request builder must also leave its output empty.
 */
#include "httpcrawl/http_request.h"

#include <string>

#include <gtest/gtest.h>

#include "httpcrawl/host_port.h"

namespace bw {
namespace {

TEST(BuildGetRequestTest, ExactRequestBytes) {
    std::string request;
    ASSERT_TRUE(BuildGetRequest("h", "/a.html", request));
    EXPECT_EQ(request, "GET /a.html HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    // The same string is used again, so the second request must replace the first.
    ASSERT_TRUE(BuildGetRequest("localhost:8080", "/", request));
    EXPECT_EQ(request, "GET / HTTP/1.1\r\nHost: localhost:8080\r\nConnection: close\r\n\r\n");
}

TEST(BuildGetRequestTest, RefusesWhatCannotBeSentSafely) {
    // A path that with the one-byte host "h" fills the limit exactly.
    std::string longest(MAX_HOST_AND_PATH_BYTES - 1, 'p');
    longest.front() = '/';
    struct Case {
        const char* what;
        std::string host;
        std::string path;
        bool built;
    };
    // The path with a zero byte is built with an explicit length, since a plain literal would be
    // cut to "/a" and be accepted.
    const Case cases[] = {
        {"at the limit", "h", longest, true},
        {"one byte over the limit", "hh", longest, false},
        {"empty host", "", "/", false},
        {"empty path", "h", "", false},
        {"line end in the path", "h", "/a\r\nX-Injected: 1", false},
        {"zero byte in the path", "h", std::string("/a\0b", 4), false},
        {"line feed in the host", "h\nX: 1", "/", false},
        {"space in the host", "h x", "/", false},
        {"non-ASCII path bytes", "h", "/\xc3\xa9.html", true},
    };
    for (const Case& c : cases) {
        // Starting from "old" proves that a refusal clears the string, so a caller cannot send a
        // leftover request.
        std::string request = "old";
        EXPECT_EQ(BuildGetRequest(c.host, c.path, request), c.built) << c.what;
        EXPECT_EQ(request.empty(), !c.built) << c.what;
    }
}

TEST(SplitHostPortTest, Table) {
    struct Case {
        std::string host;
        bool ok;
        std::string name;
        std::uint16_t port;
    };
    // A missing port, or a colon with nothing after it, means 80. Brackets let an IPv6 name
    // contain colons and are removed from the result. Port 0, 65536 and "12ab" are refused, not
    // wrapped or cut short.
    const Case cases[] = {
        {"www.example.com", true, "www.example.com", 80},
        {"localhost:8080", true, "localhost", 8080},
        {"localhost:", true, "localhost", 80},
        {"[::1]:8080", true, "::1", 8080},
        {"[::1]", true, "::1", 80},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:12ab", false, "", 0},
        {":80", false, "", 0},
        {"[::1", false, "", 0},
        {"[::1]x", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string name;
        std::uint16_t port = 0;
        EXPECT_EQ(SplitHostPort(c.host, name, port), c.ok) << c.host;
        // For refused hosts the outputs are left unchecked, so the empty name and zero port in
        // those rows are only fillers.
        if (c.ok) {
            EXPECT_EQ(name, c.name) << c.host;
            EXPECT_EQ(port, c.port) << c.host;
        }
    }
}

}  // namespace
}  // namespace bw
