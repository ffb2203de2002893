// Cell texts written in place: every number as std::to_string writes it, at each change in
// its count of digits.
#include "reporting/cell_text.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

std::u16string Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

TEST(CellText, NumbersOfEveryLengthReadAsDecimal) {
    std::vector<std::uint64_t> values = {
        0, 1, 7, 42, 4294967295u, std::numeric_limits<std::uint64_t>::max()};
    std::uint64_t power = 1;
    for (int exponent = 1; exponent <= 19; ++exponent) {
        power *= 10;
        values.insert(values.end(), {power - 1, power, power + 1});
    }
    for (std::uint64_t value : values) {
        EXPECT_EQ(CellText().Number(value).View(), Decimal(value)) << value;
    }
}

TEST(CellText, PartsFollowEachOther) {
    const std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(CellText().Number(517).Literal(u" / ").Number(1284).View(), u"517 / 1284");
    EXPECT_EQ(CellText().Number(99).Literal(u" %").View(), u"99 %");
    EXPECT_EQ(CellText().Number(largest).Literal(u" / ").Number(largest).View(),
              Decimal(largest) + u" / " + Decimal(largest));
    EXPECT_EQ(CellText().View(), u"");
}

}  // namespace
}  // namespace bw
