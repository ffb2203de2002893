#include "platform/codepage/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct Utf8Case {
    const char* label;
    std::string_view bytes;
    std::u16string_view text;
    bool valid;
};

// Ill-formed input gives one U+FFFD per maximal subpart, as Unicode recommends.
const Utf8Case UTF8_CASES[] = {
    {"ascii", "abc", u"abc", true},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"\u00E9\u20AC\U0001F600",
     true},
    {"stray continuation byte", "a\x80z", u"a\uFFFDz", false},
    {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD", false},
    {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},
    {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"cut sequence, then ascii", "\xE2\x82z", u"\uFFFDz", false},
    {"cut at the end", "x\xF0\x9F\x98", u"x\uFFFD", false},
    {"invalid lead byte", "\xFF", u"\uFFFD", false},
    {"zero byte kept", std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3), true},
    {"encoded replacement character is valid", "\xEF\xBF\xBD", u"\uFFFD", true},
};

TEST(Utf8Test, DecodesAndValidatesTable) {
    for (const Utf8Case& c : UTF8_CASES) {
        std::u16string text = u"<";
        AppendUtf8AsUtf16(c.bytes, text);
        EXPECT_EQ(text, u"<" + std::u16string(c.text)) << c.label;
        EXPECT_LE(text.size() - 1, c.bytes.size()) << c.label;
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.label;
    }
}

// ASCII runs are read in blocks: every case of the table, at every place in and across
// blocks, between runs of every length, decodes and validates as it does alone.
TEST(Utf8Test, CasesAmidAsciiRunsOfEveryLength) {
    for (const Utf8Case& c : UTF8_CASES) {
        for (std::size_t before = 0; before <= 40; ++before) {
            for (const std::size_t after : {0, 1, 7, 15, 16, 17, 33}) {
                const std::string bytes =
                    std::string(before, 'a') + std::string(c.bytes) + std::string(after, 'z');
                const std::u16string expected = std::u16string(before, u'a') +
                                                std::u16string(c.text) +
                                                std::u16string(after, u'z');
                std::u16string text = u"<";
                AppendUtf8AsUtf16(bytes, text);
                EXPECT_EQ(text, u"<" + expected) << c.label << " after " << before;
                EXPECT_EQ(IsValidUtf8(bytes), c.valid) << c.label << " after " << before;
            }
        }
    }
}

// A text decoded in two slices, cut where Utf8SliceEnd says near any place, decodes as it
// does whole: every case of the table, and a run of more continuation bytes than a sequence
// holds.
TEST(Utf8Test, SlicesEndWhereNoSequenceIsCut) {
    std::vector<std::string> texts;
    for (const Utf8Case& c : UTF8_CASES) texts.push_back("ab" + std::string(c.bytes) + "yz");
    texts.push_back("a\xE2\x82\x80\x80\x80\x80\x80z");
    for (const std::string& bytes : texts) {
        std::u16string whole;
        AppendUtf8AsUtf16(bytes, whole);
        for (std::size_t wanted = 0; wanted <= bytes.size(); ++wanted) {
            const std::size_t end = Utf8SliceEnd(bytes, wanted);
            ASSERT_LE(end, wanted);
            ASSERT_LE(wanted - end, 3u);
            std::u16string sliced;
            AppendUtf8AsUtf16(std::string_view(bytes).substr(0, end), sliced);
            AppendUtf8AsUtf16(std::string_view(bytes).substr(end), sliced);
            EXPECT_EQ(sliced, whole) << "cut near " << wanted << " of " << bytes.size();
        }
    }
}

TEST(Utf8Test, SequenceLengthOfWellFormedSequencesOnly) {
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xC3(\x80\xED\xA0\x80";
    const std::vector<std::size_t> lengths = {1, 2, 0, 3, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        EXPECT_EQ(Utf8SequenceLength(bytes, at), lengths[at]) << at;
    }
}

TEST(Utf8Test, EncodesEveryLengthAndReplacesUnpairedSurrogates) {
    std::string bytes;
    AppendUtf16AsUtf8(u"a\u00E9\u20AC\U0001F600", bytes);
    EXPECT_EQ(bytes, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");

    bytes.clear();
    const char16_t unpaired[] = {u'x', 0xD800, u'y', 0xDC00, 0};
    AppendUtf16AsUtf8(unpaired, bytes);
    EXPECT_EQ(bytes, "x\xEF\xBF\xBDy\xEF\xBF\xBD");
}

TEST(Utf8Test, RoundTripsEveryPlane) {
    std::u16string text;
    for (char32_t c :
         {U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        if (c >= 0x10000) {
            text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(c));
        }
    }
    std::string bytes;
    AppendUtf16AsUtf8(text, bytes);
    EXPECT_TRUE(IsValidUtf8(bytes));
    std::u16string back;
    AppendUtf8AsUtf16(bytes, back);
    EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace bw
