#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/clock.h"
#include "platform/services/sleep.h"

namespace bw::test {

// While alive, the clock reads `now` and every sleep returns at once after advancing `now`
// by the time asked for and recording it, so code that waits runs instantly and predictably.
class FakeTime {
  public:
    explicit FakeTime(std::uint64_t start = 1'000'000) : now(start) {}

    void Advance(std::uint64_t milliseconds) { now += milliseconds; }

    std::uint64_t now;
    std::vector<std::uint32_t> sleeps;

  private:
    ScopedClockOverride clockOverride{[this] { return now; }};
    ScopedSleepOverride sleepOverride{[this](std::uint32_t milliseconds) {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }};
};

}  // namespace bw::test
