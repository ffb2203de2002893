#include "sitetree/name_lookup.h"

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "sitetree/compare_names.h"

namespace bw {
namespace {

// Names that CompareNames ranks equal hash equal, whatever the length (the hash folds four
// units at a time, then the rest one by one) and wherever the letters that differ in case
// fall; and a different kind or parent gives another hash.
TEST(NameLookupHash, EqualForNamesThatCompareEqual) {
    // Letters of every class CompareNames folds, neighbours of their bits, and wider units.
    const char16_t units[] = {u'a', u'A', u'z', u'Z', u'`', u'@', u'{',  u'[',  u'0',  u'.',
                              0x7F, 0x5F, 0xE9, 0xC9, 0xFF, 0xDF, 0x161, 0x141, 0x2060};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(units) - 1);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t length = static_cast<std::size_t>(round % 14);
        std::u16string name;
        std::u16string otherCase;
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t unit = units[pick(random)];
            name += unit;
            // Bit 5 flips between the upper and lower classes of one letter.
            const bool letter = (unit & 0x40) != 0;
            otherCase += letter && random() % 2 == 0 ? static_cast<char16_t>(unit ^ 0x20) : unit;
        }
        ASSERT_EQ(CompareNames(name, otherCase), 0);
        EXPECT_EQ(NameLookup::Hash(9, true, name), NameLookup::Hash(9, true, otherCase))
            << "round " << round;
    }
    EXPECT_NE(NameLookup::Hash(9, true, u"index.html"), NameLookup::Hash(9, false, u"index.html"));
    EXPECT_NE(NameLookup::Hash(9, true, u"index.html"), NameLookup::Hash(8, true, u"index.html"));
}

}  // namespace
}  // namespace bw
