#include "platform/files/format_system_error.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(FormatSystemErrorTest, CodeInEightHexDigitsThenTheMessage) {
    std::u16string text = u"old text";
    FormatSystemError(2, text);
    EXPECT_EQ(text, u"00000002 No such file or directory");
    FormatSystemError(61, text);
    EXPECT_EQ(text, u"0000003d No data available");

    FormatErrorText(12006, u"The operation timed out.", text);
    EXPECT_EQ(text, u"00002ee6 The operation timed out.");
    FormatErrorText(0x1234abcdu, u"", text);
    EXPECT_EQ(text, u"1234abcd ");
}

TEST(FormatSystemErrorTest, TheMessageIsCutAtItsLimit) {
    std::u16string text;
    FormatErrorText(1, std::u16string(MAX_SYSTEM_MESSAGE_LENGTH + 50, u'm'), text);
    EXPECT_EQ(text, u"00000001 " + std::u16string(MAX_SYSTEM_MESSAGE_LENGTH, u'm'));
}

}  // namespace
}  // namespace bw
