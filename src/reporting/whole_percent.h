#pragma once

#include <cstdint>

namespace bw {

// The whole percentage that a position is of a total, rounded down (0 of a total of 0),
// for many positions of one total: link extraction moves the page bar about a hundred times
// per page, and a division costs more than the rest of a move. A multiplication by the
// total's reciprocal lands on the share or next to it; one more tells which.
class WholePercent {
  public:
    void SetTotal(std::uint32_t newTotal) {
        total = newTotal;
        reciprocal = total == 0 ? 0.0 : 1.0 / double(total);
    }

    std::uint64_t Of(std::uint32_t position) const {
        if (total == 0) {
            return 0;
        }
        // Below 2^39, so exact as a double, and the estimate is off by less than 2^-12.
        const std::uint64_t scaled = std::uint64_t{position} * 100;
        auto share = static_cast<std::uint64_t>(
            static_cast<std::int64_t>(static_cast<double>(scaled) * reciprocal));
        if (share * total > scaled) {
            --share;
        } else if ((share + 1) * total <= scaled) {
            ++share;
        }
        return share;
    }

  private:
    std::uint32_t total = 0;
    double reciprocal = 0.0;
};

}  // namespace bw
