#include "platform/files/held_file_size_signal.h"

#include <ctime>

#include <pthread.h>

namespace bw {
namespace {

sigset_t FileSizeSignal() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGXFSZ);
    return set;
}

}  // namespace

HeldFileSizeSignal::HeldFileSizeSignal() {
    const sigset_t held = FileSizeSignal();
    pthread_sigmask(SIG_BLOCK, &held, &previousMask);
}

HeldFileSizeSignal::~HeldFileSizeSignal() {
    const sigset_t held = FileSizeSignal();
    // Take every SIGXFSZ that the writes raised before the mask lets it through; a write
    // raises one each time it crosses the limit.
    const timespec now{};
    while (sigtimedwait(&held, nullptr, &now) == SIGXFSZ) {
    }
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
}

}  // namespace bw
