#include "platform/internet/ftp_reply.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/internet/ftp_reply_line.h"

namespace bw {
namespace {

FtpReplyCollector Collect(const std::vector<std::string>& lines) {
    FtpReplyCollector collector;
    for (const std::string& line : lines) collector.AddLine(line);
    return collector;
}

TEST(FtpReplyCollectorTest, KeepsTheLastReplyAndTheLastRefusal) {
    struct Case {
        const char* label;
        std::vector<std::string> lines;
        int lastCode;
        std::string lastText;
        int refusalCode;
    };
    const Case cases[] = {
        {"one line", {"220 Ready.\r\n"}, 220, "Ready.", 0},
        {"refusal then success", {"550 No such file.\r\n", "250 Okay.\r\n"}, 250, "Okay.", 550},
        {"multi-line",
         {"230-Welcome\r\n", " to the server\r\n", "230 Logged in.\r\n"},
         230,
         "Welcome\n to the server\nLogged in.",
         0},
        {"multi-line repeating its code",
         {"530-Login\r\n", "530-refused\r\n", "530 Bye.\r\n"},
         530,
         "Login\nrefused\nBye.",
         530},
        {"another code inside a multi-line reply is text",
         {"211-Features:\r\n", "226 not an end\r\n", "211 End\r\n"},
         211,
         "Features:\n226 not an end\nEnd",
         0},
        {"libcurl's own header lines are no replies",
         {"213 20210304050607\r\n", "Last-Modified: Thu, 04 Mar 2021\r\n", "Content-Length: 6\r\n"},
         213,
         "20210304050607",
         0},
        {"an unfinished multi-line reply is not yet a reply",
         {"220 Ready.\r\n", "421-Going\r\n"},
         220,
         "Ready.",
         0},
        {"line ends of either kind", {"450 Busy\n"}, 450, "Busy", 450},
        {"no reply", {"garbage\r\n", "12 short\r\n"}, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const FtpReplyCollector collector = Collect(c.lines);
        EXPECT_EQ(collector.Last().code, c.lastCode);
        EXPECT_EQ(collector.Last().text, c.lastText);
        EXPECT_EQ(collector.LastRefusal().code, c.refusalCode);
    }
}

TEST(FtpReplyCollectorTest, CutsAnOverlongReplyAndForgetsOnClear) {
    FtpReplyCollector collector;
    collector.AddLine("220-" + std::string(FtpReplyCollector::MAX_REPLY_BYTES, 'a'));
    for (int i = 0; i < 100; ++i) collector.AddLine(std::string(1000, 'b'));
    collector.AddLine("220 end");
    EXPECT_EQ(collector.Last().code, 220);
    EXPECT_EQ(collector.Last().text, std::string(FtpReplyCollector::MAX_REPLY_BYTES, 'a'));

    collector.Clear();
    EXPECT_EQ(collector.Last().code, 0);
    EXPECT_EQ(collector.LastRefusal().code, 0);
}

TEST(FtpReplyLineTest, OneEscapedLineCutAtItsLimit) {
    struct Case {
        const char* label;
        std::string text;
        std::u16string line;
    };
    const std::string longText(MAX_REPLY_TEXT_LENGTH + 10, 'x');
    const Case cases[] = {
        {"plain", "File unavailable.", u"File unavailable."},
        {"lines joined by a space", "Welcome\nLogged in.", u"Welcome Logged in."},
        {"control characters escaped", "a\tb\rc\x1b[31m\x7f", u"a\\x09b\\x0dc\\x1b[31m\\x7f"},
        {"C1 controls escaped", "x\xC2\x85y", u"x\\x85y"},
        {"UTF-8 decoded", "caf\xC3\xA9", u"caf\u00E9"},
        {"ill-formed UTF-8 replaced",
         "a\xFF"
         "b",
         u"a\uFFFDb"},
        {"cut at the limit", longText, std::u16string(MAX_REPLY_TEXT_LENGTH, u'x')},
        {"an escape is not split", std::string(MAX_REPLY_TEXT_LENGTH - 2, 'x') + "\x01",
         std::u16string(MAX_REPLY_TEXT_LENGTH - 2, u'x')},
        {"a surrogate pair is not split",
         std::string(MAX_REPLY_TEXT_LENGTH - 1, 'x') + "\xF0\x9F\x98\x80",
         std::u16string(MAX_REPLY_TEXT_LENGTH - 1, u'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FtpReplyLine(FtpReply{500, c.text}, "secret"), c.line);
    }
}

TEST(FtpReplyLineTest, AReplyThatHoldsTheSecretIsBlanked) {
    const FtpReply echo{530, "Login incorrect for password hunter2."};
    EXPECT_EQ(FtpReplyLine(echo, "hunter2"), u"");
    EXPECT_EQ(FtpReplyLine(echo, "hunter3"), u"Login incorrect for password hunter2.");
    EXPECT_EQ(FtpReplyLine(echo, ""), u"Login incorrect for password hunter2.");
}

}  // namespace
}  // namespace bw
