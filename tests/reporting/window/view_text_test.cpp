// The line arithmetic behind the log view: lengths as the view counts them.
#include "reporting/window/view_text.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(ViewTextTest, LastLineLengthCountsTheUnitsAfterTheLastBreak) {
    const std::pair<std::u16string_view, std::size_t> cases[] = {
        {u"", 0},   {u"entry", 5}, {u"a\r\nbc", 2},    {u"ab\r\n", 0},
        {u"\n", 0}, {u"x\ry", 1},  {u"a\nb\r\ncd", 2}, {u"\r\nOK File Parsing /site/a.html", 28},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(LastLineLength(text), length) << std::string(text.begin(), text.end());
    }
}

TEST(ViewTextTest, ViewLengthCountsACrLfPairOnce) {
    const std::pair<std::u16string_view, std::size_t> cases[] = {
        {u"", 0},         {u"entry", 5},   {u"\r\n", 1}, {u"a\r\nbc", 4},  {u"\n\r", 2},
        {u"\r\r\n\n", 3}, {u"x\ry\nz", 5}, {u"\r", 1},   {u"\r\n\r\n", 2},
    };
    for (const auto& [text, length] : cases) {
        EXPECT_EQ(ViewLength(text), length) << std::string(text.begin(), text.end());
    }
}

}  // namespace
}  // namespace bw
