#include "content/charset_detection.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct DetectCase {
    const char* label;
    std::string page;
    bool detected;
    std::uint32_t codePage;
};

const DetectCase DETECT_CASES[] = {
    {"content attribute closed by its double quote",
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">", true, 1251},
    {"capitals, ended by '>'", "<META CHARSET=KOI8-R>", true, 20866},
    {"spaces around '='", "<meta content=\"text/html; charset = utf-8\">", true, 65001},
    {"HTML5 double-quoted value", "<meta charset=\"utf-8\">", true, 65001},
    {"HTML5 single-quoted value", "<meta charset='Windows-1250'>", true, 1250},
    {"quoted value after spaces", "<meta charset = \"windows-1253\" >", true, 1253},
    {"quoted value with blanks inside", "<meta charset=\" utf-8 \">", true, 65001},
    {"no charset at all", "<html><a href=\"/a.html\">a</a></html>", false, 0},
    {"not in the table", "<meta content=\"text/html; charset=iso-8859-1\">", false, 0},
    {"utf-16 is in the table", "<meta charset=\"utf-16\">", true, 1200},
    {"more text after the name", "<meta content=\"text/html; charset=utf-8; x=y\">", false, 0},
    {"single quotes after a collected name", "<meta content='text/html; charset=utf-8'>", false, 0},
    {"empty quoted value", "<meta charset=\"\">", false, 0},
    {"quoted value never closed", "<meta charset=\"utf-8>", false, 0},
    {"no end after the name", "charset=utf-8", false, 0},
    {"400 letters and no end", "charset=" + std::string(400, 'a'), false, 0},
    {"quoted 400 letters", "charset=\"" + std::string(400, 'a') + "\"", false, 0},
    {"only the first charset counts", "<!-- charset=latin --><meta charset=\"utf-8\">", false, 0},
    {"'/' is skipped", "<meta charset=utf-8/>", true, 65001},
};

TEST(DetectCharsetTest, Table) {
    for (const DetectCase& c : DETECT_CASES) {
        std::uint32_t codePage = 99;
        EXPECT_EQ(DetectCharset(c.page, codePage), c.detected) << c.label;
        EXPECT_EQ(codePage, c.codePage) << c.label;
    }
}

// The word "charset" is collected too, so it counts against the 299-byte limit
// until an '=' empties the name.
TEST(DetectCharsetTest, NameLimitCountsTheWordBeforeTheEqualsSign) {
    std::uint32_t codePage = 0;
    EXPECT_TRUE(DetectCharset("charset" + std::string(292, 'x') + "=utf-8>", codePage));
    EXPECT_FALSE(DetectCharset("charset" + std::string(293, 'x') + "=utf-8>", codePage));
}

struct ContentTypeCase {
    const char* contentType;
    bool found;
    std::uint32_t codePage;
};

TEST(CharsetOfContentTypeTest, Table) {
    const ContentTypeCase cases[] = {
        {"text/html; charset=UTF-8", true, 65001},
        {"text/html;charset=\"windows-1252\"", true, 1252},
        {"text/html; format=flowed; Charset = koi8-r ", true, 20866},
        {"text/html; charset=iso-8859-1", false, 0},
        {"text/html", false, 0},
        {"", false, 0},
        {"text/html; xcharset=utf-8", false, 0},
        {"text/html; charset", false, 0},
    };
    for (const ContentTypeCase& c : cases) {
        std::uint32_t codePage = 99;
        EXPECT_EQ(CharsetOfContentType(c.contentType, codePage), c.found) << c.contentType;
        EXPECT_EQ(codePage, c.codePage) << c.contentType;
    }
}

}  // namespace
}  // namespace bw
