#include "platform/files/process_conditions.h"

#include <cerrno>
#include <csignal>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bw::test {

bool DropPrivileges() {
    constexpr uid_t NOBODY = 65534;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)) {
        return false;
    }
    return ::geteuid() != 0;
}

bool CanDropPrivileges() {
    return RunUnprivileged([] { return true; });
}

bool RunUnprivileged(const std::function<bool()>& check) {
    ForkedWork child;
    return child.Start([&check] { return DropPrivileges() && check(); }) &&
           ForkedWork::Succeeded(child.Wait());
}

ForkedWork::~ForkedWork() {
    if (pid > 0) (void)Kill(SIGKILL);
}

bool ForkedWork::Start(const std::function<bool()>& work) {
    pid = ::fork();
    if (pid == 0) {
        ::_exit(work() ? 0 : 1);
    }
    return pid > 0;
}

int ForkedWork::Wait() {
    if (pid <= 0) return -1;
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return -1;
    }
    pid = -1;
    peakResidentKilobytes = static_cast<std::uint64_t>(usage.ru_maxrss);
    return status;
}

int ForkedWork::Kill(int signal) {
    if (pid > 0) ::kill(pid, signal);
    return Wait();
}

bool ForkedWork::Succeeded(int waitStatus) {
    return waitStatus >= 0 && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
}

ScopedFileSizeLimit::ScopedFileSizeLimit(std::uint64_t bytes) {
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    previousSoft = limit.rlim_cur;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = previousSoft;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);
}

}  // namespace bw::test
