#include "sitetree/compare_names.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

struct NamePair {
    std::u16string a;
    std::u16string b;
    int expected;
};

TEST(CompareNames, OrdersNamesByFoldedUnits) {
    const NamePair cases[] = {
        {u"abc", u"ABD", -1},  // letters compare without regard to case
        {u"a", u"A", 0},
        {u"a1", u"ab", -1},  // a digit before a letter
        {u"ab", u"a", 1},    // the longer name is greater
        {u"", u"", 0},
        {u"", u"a", -1},
        {u"x-1", u"x1", -1},        // both non-letters: by value
        {u"x1", u"x_1", -1},        // '_' (0x5F) is classed as an upper letter
        {u"@", u"`", 0},            // 0x40 and 0x60 fold together
        {u"[", u"{", 0},            // so do 0x5B and 0x7B
        {u"Z", u"a", 1},            // 'Z' vs 'A'
        {u"\u00C0", u"\u00E0", 0},  // the same bit classes in the Latin-1 range
        {u"\u0141", u"\u0161", 0},  // whatever the high byte
        {u"\u0130", u"z", -1},      // a non-letter class (0x30) before any letter
        {u"index.html", u"Index.HTML", 0},
        {u"a.html", u"a.htm", 1},
    };
    for (const NamePair& c : cases) {
        SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " vs " +
                     std::string(c.b.begin(), c.b.end()));
        EXPECT_EQ(CompareNames(c.a, c.b), c.expected);
        EXPECT_EQ(CompareNames(c.b, c.a), -c.expected);
    }
}

}  // namespace
}  // namespace bw
