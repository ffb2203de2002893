#include "cli/stop_signals.h"

#include <atomic>
#include <csignal>

namespace bw {
namespace {

// Written by the handler, so lock-free by necessity.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { stopSignal.store(signal); }

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait the signal interrupts returns, and the crawl looks at the flag.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int StopSignalReceived() { return stopSignal.load(); }

}  // namespace bw
