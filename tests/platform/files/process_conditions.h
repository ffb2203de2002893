#pragma once

#include <cstdint>
#include <functional>

#include <sys/types.h>

namespace bw::test {

// Gives up every privilege of the calling process for good (the "nobody" user when it runs
// as root), so file permissions apply to it. True when the process is unprivileged after.
// Only for a child process: a test process keeps its rights.
bool DropPrivileges();

// Whether a child process can give up its privileges here (a container may forbid it).
bool CanDropPrivileges();

// Runs check in a child process that has given up every privilege (DropPrivileges).
// Answers check's answer; false when the child cannot be started or cannot drop them.
bool RunUnprivileged(const std::function<bool()>& check);

// A forked copy of the test process that runs one piece of work and ends with it: exit
// status 0 when the work answers true, 1 when false. What the work leaves in files is the
// parent's to read. A child still running when the object goes is killed and reaped.
class ForkedWork {
  public:
    ForkedWork() = default;
    ~ForkedWork();
    ForkedWork(const ForkedWork&) = delete;
    ForkedWork& operator=(const ForkedWork&) = delete;

    // Starts work in the child. False when the child cannot be made.
    [[nodiscard]] bool Start(const std::function<bool()>& work);
    // The running child; -1 before Start and once it was waited for.
    pid_t Pid() const { return pid; }
    // Waits until the child ends and answers its wait status (-1 when none was started).
    int Wait();
    // Sends signal to the child and waits until it ends; answers its wait status.
    int Kill(int signal);
    // The wait status means the work ran to its end and answered true.
    static bool Succeeded(int waitStatus);
    // The most memory the child held at once (its peak resident set), once it was waited for.
    std::uint64_t PeakResidentKilobytes() const { return peakResidentKilobytes; }

  private:
    pid_t pid = -1;
    std::uint64_t peakResidentKilobytes = 0;
};

// While alive, no regular file of this process can grow past `bytes`: a write across
// the limit fails (EFBIG) like a write to a full disk.
class ScopedFileSizeLimit {
  public:
    explicit ScopedFileSizeLimit(std::uint64_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  private:
    std::uint64_t previousSoft;
    void (*previousHandler)(int);
};

}  // namespace bw::test
