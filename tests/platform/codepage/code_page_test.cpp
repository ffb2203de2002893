#include "platform/codepage/code_page.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

const std::uint32_t SINGLE_BYTE_PAGES[] = {
    CODE_PAGE_WINDOWS_1250, CODE_PAGE_WINDOWS_1251, CODE_PAGE_WINDOWS_1252,
    CODE_PAGE_WINDOWS_1253, CODE_PAGE_WINDOWS_1254, CODE_PAGE_WINDOWS_1255,
    CODE_PAGE_WINDOWS_1256, CODE_PAGE_WINDOWS_1257, CODE_PAGE_KOI8_R,
};

// Every byte of a single-byte page gives exactly one unit: a character, or
// U+FFFD where the page leaves the byte unmapped. Nothing is dropped or merged.
TEST(CodePageTest, EveryByteOfSingleBytePagesGivesOneUnit) {
    std::string allBytes;
    for (int byte = 0; byte < 256; ++byte) allBytes.push_back(static_cast<char>(byte));
    for (const std::uint32_t codePage : SINGLE_BYTE_PAGES) {
        std::u16string text;
        ASSERT_TRUE(ConvertFromCodePage(codePage, allBytes, text)) << codePage;
        ASSERT_EQ(text.size(), 256u) << codePage;
        for (int byte = 0; byte < 0x80; ++byte) EXPECT_EQ(text[byte], byte) << codePage;
    }
}

TEST(CodePageTest, UnmappedBytesBecomeReplacementCharacters) {
    struct Case {
        std::uint32_t codePage;
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {CODE_PAGE_WINDOWS_1252, "a\x81z", u"a\uFFFDz"},
        {CODE_PAGE_WINDOWS_1251, "\x98\xC0", u"\uFFFD\u0410"},
        {CODE_PAGE_WINDOWS_1253, "\xAA", u"\uFFFD"},
        {CODE_PAGE_WINDOWS_1255, "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        ASSERT_TRUE(ConvertFromCodePage(c.codePage, c.bytes, text)) << c.codePage;
        EXPECT_EQ(text, c.text) << c.codePage;
    }
}

TEST(CodePageTest, RefusesPagesItDoesNotKnow) {
    for (const std::uint32_t codePage : {0u, CODE_PAGE_UTF16, 437u, 28591u}) {
        std::u16string text = u"old";
        EXPECT_FALSE(ConvertFromCodePage(codePage, "abc", text)) << codePage;
        EXPECT_TRUE(text.empty()) << codePage;
    }
}

}  // namespace
}  // namespace bw
