#pragma once

#include <cstdint>
#include <functional>

namespace bw {

// Pauses the calling thread. Tests replace it with ScopedSleepOverride so that no test
// sleeps for real (a fake usually advances a fake clock instead).
using SleepFunction = std::function<void(std::uint32_t milliseconds)>;

// Sleeps for the given time (or calls the override when one is active).
void SleepMilliseconds(std::uint32_t milliseconds);

// Replaces the sleep for the lifetime of this object and restores the previous one after.
// Overrides nest; create and destroy them on one thread, while no other thread sleeps.
class ScopedSleepOverride {
  public:
    explicit ScopedSleepOverride(SleepFunction sleep);
    ~ScopedSleepOverride();
    ScopedSleepOverride(const ScopedSleepOverride&) = delete;
    ScopedSleepOverride& operator=(const ScopedSleepOverride&) = delete;

  private:
    SleepFunction previous;
};

}  // namespace bw
