#include "platform/internet/number_text.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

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
