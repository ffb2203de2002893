#pragma once

#include <cstdint>
#include <functional>

namespace bw {

// A monotonic clock in milliseconds: only differences between two readings mean anything.
// Tests replace it with ScopedClockOverride so that time-dependent code runs without waiting.
using ClockFunction = std::function<std::uint64_t()>;

// The current reading of the clock (the override when one is active). Any thread may call it.
[[nodiscard]] std::uint64_t ClockMilliseconds();

// The same clock read at the system tick's resolution (a few milliseconds behind at most),
// for callers that read it very often and only compare readings tens of milliseconds
// apart. Mix no readings of it with those of ClockMilliseconds. Overrides replace it too.
[[nodiscard]] std::uint64_t CoarseClockMilliseconds();

// Replaces the clock for the lifetime of this object and restores the previous one after.
// Overrides nest; create and destroy them on one thread, while no other thread reads the clock.
class ScopedClockOverride {
  public:
    explicit ScopedClockOverride(ClockFunction clock);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

  private:
    ClockFunction clock;
    const ClockFunction* previous;  // the override this one hides; null for none
};

}  // namespace bw
