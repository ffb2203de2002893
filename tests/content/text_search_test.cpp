#include "content/text_search.h"

#include <string>

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bw
