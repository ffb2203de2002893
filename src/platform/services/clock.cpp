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

ClockFunction& ActiveClock() {
    static ClockFunction clock;
    return clock;
}

}  // namespace

std::uint64_t ClockMilliseconds() {
    const ClockFunction& clock = ActiveClock();
    return clock ? clock() : SystemMilliseconds(CLOCK_MONOTONIC);
}

std::uint64_t CoarseClockMilliseconds() {
    const ClockFunction& clock = ActiveClock();
    return clock ? clock() : SystemMilliseconds(CLOCK_MONOTONIC_COARSE);
}

ScopedClockOverride::ScopedClockOverride(ClockFunction clock)
    : previous(std::exchange(ActiveClock(), std::move(clock))) {}

ScopedClockOverride::~ScopedClockOverride() { ActiveClock() = std::move(previous); }

}  // namespace bw
