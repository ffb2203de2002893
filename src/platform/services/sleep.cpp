#include "platform/services/sleep.h"

#include <cerrno>
#include <utility>

#include <time.h>

namespace bw {
namespace {

void SystemSleep(std::uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000u),
                       static_cast<long>(milliseconds % 1000u) * 1000000L};
    // A signal may cut the pause short; go on sleeping for what is left.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

SleepFunction& ActiveSleep() {
    static SleepFunction sleep;
    return sleep;
}

}  // namespace

void SleepMilliseconds(std::uint32_t milliseconds) {
    const SleepFunction& sleep = ActiveSleep();
    if (sleep) {
        sleep(milliseconds);
    } else {
        SystemSleep(milliseconds);
    }
}

ScopedSleepOverride::ScopedSleepOverride(SleepFunction sleep)
    : previous(std::exchange(ActiveSleep(), std::move(sleep))) {}

ScopedSleepOverride::~ScopedSleepOverride() { ActiveSleep() = std::move(previous); }

}  // namespace bw
