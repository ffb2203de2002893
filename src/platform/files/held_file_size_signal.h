#pragma once

#include <csignal>

namespace bw {

// While alive, a write on this thread past the process's file-size limit (RLIMIT_FSIZE)
// fails with EFBIG, as a write to a full disk fails, instead of ending the process: the
// signal the system sends for it (SIGXFSZ) is held back on this thread and discarded when
// the object goes, so the caller can report the failure and keep what it replaces.
class HeldFileSizeSignal {
  public:
    HeldFileSizeSignal();
    ~HeldFileSizeSignal();
    HeldFileSizeSignal(const HeldFileSizeSignal&) = delete;
    HeldFileSizeSignal& operator=(const HeldFileSizeSignal&) = delete;

  private:
    sigset_t previousMask;
};

}  // namespace bw
