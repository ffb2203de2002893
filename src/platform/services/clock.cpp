#include "platform/services/clock.h"

#include <utility>

#include <time.h>

namespace bw {
namespace {

std::uint64_t SystemMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
}

// The clock of the innermost override; null for the system's clock. Constant-initialised,
// so that a reading tests it without a guard: a crawl reads the coarse clock per link.
constinit const ClockFunction* activeClock = nullptr;

}  // namespace

std::uint64_t ClockMilliseconds() {
    return activeClock != nullptr ? (*activeClock)() : SystemMilliseconds(CLOCK_MONOTONIC);
}

std::uint64_t CoarseClockMilliseconds() {
    return activeClock != nullptr ? (*activeClock)() : SystemMilliseconds(CLOCK_MONOTONIC_COARSE);
}

ScopedClockOverride::ScopedClockOverride(ClockFunction clock)
    : clock(std::move(clock)),
      previous(std::exchange(activeClock, this->clock ? &this->clock : nullptr)) {}

ScopedClockOverride::~ScopedClockOverride() { activeClock = previous; }

}  // namespace bw
