#include "content/page_decoding.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/charset_detection.h"
#include "content/utf8_text.h"

namespace bw {
namespace {

struct KnownByte {
    const char* charset;
    std::string_view bytes;
    std::u16string_view text;
};

// One byte (or sequence) per code page of the table that only that page
// decodes to that character.
const KnownByte KNOWN_BYTES[] = {
    {"utf-8", "\xC3\xA9", u"\u00E9"},    {"windows-1250", "\x8A", u"\u0160"},
    {"windows-1251", "\xC0", u"\u0410"}, {"windows-1252", "\x80", u"\u20AC"},
    {"windows-1253", "\xC1", u"\u0391"}, {"windows-1254", "\xD0", u"\u011E"},
    {"windows-1255", "\xE0", u"\u05D0"}, {"windows-1256", "\xC7", u"\u0627"},
    {"windows-1257", "\xC0", u"\u0104"}, {"koi8-r", "\xC1", u"\u0430"},
};

TEST(DecodePageTest, EachCodePageOfTheTable) {
    for (const KnownByte& known : KNOWN_BYTES) {
        std::uint32_t codePage = 0;
        ASSERT_TRUE(CodePageOfCharset(known.charset, codePage)) << known.charset;
        std::u16string text;
        ASSERT_TRUE(DecodePage("<" + std::string(known.bytes) + ">", codePage, text))
            << known.charset;
        EXPECT_EQ(text, u"<" + std::u16string(known.text) + u">") << known.charset;
    }
}

TEST(DecodePageTest, RefusesUtf16EmptyPagesAndUnknownCodePages) {
    std::u16string text = u"old";
    EXPECT_FALSE(DecodePage("<\0h\0t\0m\0l\0>\0", 1200, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(DecodePage("", 65001, text));
    EXPECT_FALSE(DecodePage("abc", 28591, text));
}

TEST(DecodePageTest, KeepsZeroBytesAndReplacesInvalidOnes) {
    std::u16string text;
    ASSERT_TRUE(DecodePage(std::string_view("a\0\xFF"
                                            "b",
                                            4),
                           65001, text));
    EXPECT_EQ(text, std::u16string_view(u"a\0\uFFFDb", 4));
}

TEST(DecodeUndeclaredTest, Utf8WhenWellFormedElseWindows1252) {
    std::u16string text;
    ASSERT_TRUE(DecodeUndeclared("caf\xC3\xA9", text));
    EXPECT_EQ(text, u"caf\u00E9");
    ASSERT_TRUE(DecodeUndeclared("caf\xE9 \x80", text));
    EXPECT_EQ(text, u"caf\u00E9 \u20AC");
    ASSERT_TRUE(DecodeUndeclared("plain", text));
    EXPECT_EQ(text, u"plain");
    EXPECT_FALSE(DecodeUndeclared("", text));
}

// Declaration first, then the reply's Content-Type, then the fallback.
TEST(DecodePageTextTest, TriesDeclarationThenContentTypeThenFallback) {
    struct Case {
        const char* label;
        std::string page;
        const char* contentType;
        std::u16string expected;
    };
    const Case cases[] = {
        {"declaration wins", "<meta charset=\"windows-1251\">\xC0", "text/html; charset=koi8-r",
         u"<meta charset=\"windows-1251\">\u0410"},
        {"content type next", "<p>\xC1</p>", "text/html; charset=koi8-r", u"<p>\u0430</p>"},
        {"unknown declaration, content type", "<meta charset=\"latin1\">\xC1",
         "text/html; charset=koi8-r", u"<meta charset=\"latin1\">\u0430"},
        {"utf-16 declaration falls through", "<meta charset=\"utf-16\">\xE9", "",
         u"<meta charset=\"utf-16\">\u00E9"},
        {"undeclared UTF-8", "<p>\xC3\xA9</p>", "", u"<p>\u00E9</p>"},
        {"undeclared windows-1252", "<p>\x93q\x94</p>", "text/html", u"<p>\u201Cq\u201D</p>"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        ASSERT_TRUE(DecodePageText(c.page, c.contentType, text)) << c.label;
        EXPECT_EQ(text, c.expected) << c.label;
    }
    std::u16string text;
    EXPECT_FALSE(DecodePageText("", "text/html; charset=utf-8", text));
}

// Slice by slice, a page gives the text it gives whole, and every byte is let go once.
TEST(DecodePageTextTest, SlicedDecodingGivesTheWholeText) {
    const std::string mixed = "<p>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xFF\xE2\x82 x</p>";
    const std::vector<std::string> pages = {
        mixed,
        std::string(40, 'a') + mixed,
        "<meta charset=\"koi8-r\"><p>\xC1\xC2\xC3</p>",
        "<p>\x93quoted\x94, undeclared</p>",
    };
    for (const std::string& page : pages) {
        std::u16string whole;
        ASSERT_TRUE(DecodePageText(page, "", whole));
        for (const std::size_t slice : {4, 5, 7, 9, 64, 1 << 20}) {
            std::u16string sliced = u"stale";
            std::vector<std::size_t> released;
            ASSERT_TRUE(DecodePageTextInSlices(
                page, "", slice, sliced, [&](std::size_t done) { released.push_back(done); }));
            EXPECT_EQ(sliced, whole) << page << " in slices of " << slice;
            ASSERT_FALSE(released.empty());
            EXPECT_EQ(released.back(), page.size());
            EXPECT_TRUE(std::is_sorted(released.begin(), released.end()));
            EXPECT_LE(released.front(), slice);
        }
    }
    std::u16string text;
    EXPECT_FALSE(DecodePageTextInSlices("", "", 8, text, [](std::size_t) {}));
}

TEST(Utf8TextTest, WideToUtf8IsSizedToTheText) {
    // Three bytes for each character: three times the character count.
    const std::u16string wide(5000, u'\u20AC');
    const std::string bytes = WideToUtf8(wide);
    ASSERT_EQ(bytes.size(), 15000u);
    EXPECT_EQ(bytes.substr(0, 6), "\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(WideToUtf8(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(Utf8ToWide(bytes), wide);
    EXPECT_EQ(Utf8ToWide("/a\xFF"), u"/a\uFFFD");
}

}  // namespace
}  // namespace bw
