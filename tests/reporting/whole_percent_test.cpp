// The page percentage by multiplication agrees with the exact division, at and next to
// every whole step, for small, odd and the largest totals.
#include "reporting/whole_percent.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace bw {
namespace {

std::uint64_t ExactShare(std::uint32_t position, std::uint32_t total) {
    return total == 0 ? 0 : std::uint64_t{position} * 100 / total;
}

TEST(WholePercent, AgreesWithTheExactDivision) {
    const std::uint32_t totals[] = {1,        2,          3,          7,         29,
                                    100,      101,        200,        48000,     999'999,
                                    1u << 31, 2147483647, 4294967291, 4294967295};
    for (std::uint32_t total : totals) {
        SCOPED_TRACE(total);
        WholePercent percent;
        percent.SetTotal(total);
        std::vector<std::uint64_t> positions = {0,         1, total - 1ull, total, total + 1ull,
                                                4294967295};
        for (std::uint64_t step = 0; step <= 300; ++step) {
            // The first position of each whole share, and its neighbours.
            const std::uint64_t start = (step * total + 99) / 100;
            positions.insert(positions.end(), {start - 1, start, start + 1});
        }
        for (std::uint64_t position : positions) {
            if (position > 4294967295u) continue;
            const auto at = static_cast<std::uint32_t>(position);
            EXPECT_EQ(percent.Of(at), ExactShare(at, total)) << at;
        }
    }
}

TEST(WholePercent, NothingOfAnEmptyTotal) {
    WholePercent percent;
    EXPECT_EQ(percent.Of(5), 0u);
    percent.SetTotal(10);
    EXPECT_EQ(percent.Of(5), 50u);
    percent.SetTotal(0);
    EXPECT_EQ(percent.Of(4294967295u), 0u);
}

}  // namespace
}  // namespace bw
