#include "platform/internet/retry_after.h"

#include <string>

#include <gtest/gtest.h>

namespace bw {
namespace {

// Sun, 06 Nov 1994 08:49:37 GMT
constexpr std::int64_t NOW = 784111777;

TEST(RetryAfterDelayTest, ReadsSecondsAndDatesAndKeepsToTheLongestWait) {
    struct Case {
        std::string value;
        bool readable;
        std::uint32_t delayMs;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"5", true, 5000},
        {" 7\t", true, 7000},
        {"120", true, 60'000},
        {"99999999999999999999999", true, 60'000},
        {"Sun, 06 Nov 1994 08:50:07 GMT", true, 30'000},
        {"Sun, 06 Nov 1994 09:49:37 GMT", true, 60'000},
        {"Sat, 05 Nov 1994 08:49:37 GMT", true, 0},  // a date past: at once
        {"Mon, 31 Feb 1994 08:49:37 GMT", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {"5s", false, 0},
        {"", false, 0},
        {"soon", false, 0},
    };
    for (const Case& c : cases) {
        std::uint32_t delay = 4242;
        EXPECT_EQ(RetryAfterDelay(c.value, NOW, 60'000, delay), c.readable) << c.value;
        EXPECT_EQ(delay, c.readable ? c.delayMs : 4242u) << c.value;
    }
}

}  // namespace
}  // namespace bw
