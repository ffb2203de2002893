#include <string>

#include <gtest/gtest.h>

#include "content/text_search.h"
#include "httpcrawl/header_value.h"
#include "httpcrawl/number_text.h"

namespace bw {
namespace {

using namespace std::string_literals;

TEST(FindNoCaseTest, Table) {
    struct Case {
        std::string text;
        std::string pattern;
        bool found;
        std::size_t position;
    };
    const Case cases[] = {
        {"xxCHARSET=", "charset", true, 2},
        {"charset", "CHARSET", true, 0},
        {"abc", "abcd", false, 0},
        {"", "a", false, 0},
        {"abc", "", false, 0},
        {"a[b", "a{b", true, 0},  // 0x5B folds onto 0x7B
        {"a@b", "a`b", true, 0},  // 0x40 folds onto 0x60
        {"a\x1b"
         "b",
         "a;b", false, 0},                            // 0x1B is outside the folding range
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89", false, 0},  // bytes above 0x7F match only themselves
        {"x\xc3\xa9", "\xc3\xa9", true, 1},
        {"aaab", "aab", true, 1},
        {"zero\0Charset"s, "charset", true, 5},  // zero bytes are ordinary bytes
    };
    for (const Case& c : cases) {
        std::size_t position = 99;
        EXPECT_EQ(FindNoCase(c.text, c.pattern, position), c.found) << c.text << " / " << c.pattern;
        if (c.found) {
            EXPECT_EQ(position, c.position) << c.text;
        } else {
            EXPECT_EQ(position, 99u) << c.text;
        }
    }
}

TEST(ReadHeaderValueTest, Table) {
    struct Case {
        std::string text;
        std::size_t start;
        bool found;
        std::string value;
        std::size_t end;
    };
    const Case cases[] = {
        {"X:    5\r\n", 3, true, "5", 8},
        {"X: a b  \r\n", 3, true, "a b  ", 9},     // inner and trailing spaces belong to the value
        {"X:\ta\n", 3, true, "\ta", 5},            // a tab is a value byte
        {"X:\r\n next\r\n", 3, true, "next", 10},  // an empty value runs on into the next line
        {"X: 5", 3, false, "", 0},                 // no line end: not found
        {"X: 5\r\n", 0, false, "", 0},
        {"X: 5\r\n", 7, false, "", 0},
        {"X: 5\r\n", 6, false, "", 0},  // only the line end is left
    };
    for (const Case& c : cases) {
        std::string value = "old";
        std::size_t end = 0;
        EXPECT_EQ(ReadHeaderValue(c.text, c.start, value, end), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(end, c.end) << c.text;
        }
    }
}

TEST(ReadHeaderValueTest, LongValueIsCutAtTheLimit) {
    const std::string text = "X: " + std::string(2000, 'v') + "\r\n";
    std::string value;
    std::size_t end = 0;
    ASSERT_TRUE(ReadHeaderValue(text, 3, value, end));
    EXPECT_EQ(value, std::string(MAX_HEADER_VALUE_BYTES, 'v'));
    EXPECT_EQ(end, 2004u);
}

TEST(FindHeaderValueTest, OnlyTheStartOfAHeaderLineCounts) {
    struct Case {
        const char* what;
        std::string block;
        std::string name;
        bool found;
        std::string value;
    };
    const Case cases[] = {
        {"plain", "Content-Length: 5\r\n", "Content-Length:", true, "5"},
        {"lower case, spaces", "content-length:    5\r\n", "Content-Length:", true, "5"},
        {"inside another name", "X-Original-Content-Length: 9\r\nContent-Length: 5\r\n",
         "Content-Length:", true, "5"},
        {"only inside another name", "X-Original-Content-Length: 9\r\n", "Content-Length:", false,
         ""},
        {"inside a value", "X-Note: Content-Length: 9\r\n", "Content-Length:", false, ""},
        {"first line wins", "Content-Type: a\r\nContent-Type: b\r\n", "Content-Type:", true, "a"},
        {"bare line feeds", "A: 1\nB: 2\n", "B:", true, "2"},
        {"empty value stays on its line", "Content-Location:\r\nLast-Modified: x\r\n",
         "Content-Location:", false, ""},
        {"last line without line end", "A: 1\r\nB: 2", "B:", false, ""},
        {"empty name", "A: 1\r\n", "", false, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(FindHeaderValue(c.block, c.name, value), c.found) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
}

TEST(ParseNumberTest, ThirtyTwoBitTable) {
    struct Case {
        std::string text;
        std::size_t maxLength;
        bool ok;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"0042", 10, true, 42},
        {"12345678901", 10, false, 0},  // longer than the maximum
        {"1A", 10, true, 20},           // letters are digit values weighted by powers of ten
        {"1a", 10, true, 20},
        {"12x", 10, false, 120},  // the digits before the bad character keep full weight
        {" 5", 10, false, 0},
        {"", 10, true, 0},
        {"4294967295", 10, true, 4294967295u},
        {"4294967296", 10, true, 0},  // wraps in 32 bits
        {"F", 1, true, 15},
    };
    for (const Case& c : cases) {
        std::uint32_t value = 7;
        EXPECT_EQ(ParseNumber(c.text, c.maxLength, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ParseNumberTest, SixteenBitResultWraps) {
    std::uint16_t value = 0;
    EXPECT_TRUE(ParseNumber("1994", 4, value));
    EXPECT_EQ(value, 1994);
    EXPECT_TRUE(ParseNumber("99999", 5, value));
    EXPECT_EQ(value, static_cast<std::uint16_t>(99999));
    EXPECT_FALSE(ParseNumber("19945", 4, value));
    EXPECT_EQ(value, 0);
}

TEST(ParseNumberTest, VeryLongTextWrapsLikeTheArithmetic) {
    // Weights of 10^32 and above are multiples of 2^32, so only the last 32 digits count.
    std::uint32_t value = 0;
    EXPECT_TRUE(ParseNumber(std::string(300, '0') + "7" + std::string(32, '0') + "12", 400, value));
    EXPECT_EQ(value, 12u);
}

TEST(PowerOfTenTest, Table) {
    EXPECT_EQ(PowerOfTen(0), 1u);
    EXPECT_EQ(PowerOfTen(1), 10u);
    EXPECT_EQ(PowerOfTen(9), 1'000'000'000u);
    EXPECT_EQ(PowerOfTen(10), static_cast<std::uint32_t>(10'000'000'000ull));
}

}  // namespace
}  // namespace bw
