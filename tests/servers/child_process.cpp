#include "servers/child_process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/clock.h"

extern char** environ;

namespace bw::test {

ChildProcess::~ChildProcess() { Stop(SIGTERM); }

bool ChildProcess::Start(const std::vector<std::string>& argv, bool captureStdout,
                         std::string& error) {
    if (pid > 0 || argv.empty()) {
        error = "process already started or no program given";
        return false;
    }
    // The child's standard input is a pipe that only this object writes to: it sees end of
    // input when the object goes, even when the test process dies without cleaning up.
    int inputPipe[2] = {-1, -1};
    int outputPipe[2] = {-1, -1};
    if (pipe2(inputPipe, O_CLOEXEC) != 0 || (captureStdout && pipe2(outputPipe, O_CLOEXEC) != 0)) {
        error = std::string("pipe: ") + std::strerror(errno);
        for (const int fd : {inputPipe[0], inputPipe[1]}) {
            if (fd >= 0) {
                close(fd);
            }
        }
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
    if (captureStdout) {
        posix_spawn_file_actions_adddup2(&actions, outputPipe[1], STDOUT_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const int result = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(inputPipe[0]);
    inputFd = inputPipe[1];
    if (captureStdout) {
        close(outputPipe[1]);
        outputFd = outputPipe[0];
    }
    if (result != 0) {
        pid = -1;
        CloseDescriptors();
        error = "cannot start " + argv[0] + ": " + std::strerror(result);
        return false;
    }
    return true;
}

void ChildProcess::CloseDescriptors() {
    for (int* fd : {&inputFd, &outputFd}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

bool ChildProcess::ReadLine(std::string& line, std::uint32_t timeoutMs) {
    const std::uint64_t start = ClockMilliseconds();
    for (;;) {
        const std::size_t lineFeed = pending.find('\n');
        if (lineFeed != std::string::npos) {
            line = pending.substr(0, lineFeed);
            pending.erase(0, lineFeed + 1);
            return true;
        }
        const std::uint64_t elapsed = ClockMilliseconds() - start;
        if (outputFd < 0 || elapsed >= timeoutMs) {
            return false;
        }
        pollfd entry{outputFd, POLLIN, 0};
        const int ready = poll(&entry, 1, static_cast<int>(timeoutMs - elapsed));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = read(outputFd, buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        pending.append(buffer, static_cast<std::size_t>(count));
    }
}

bool ChildProcess::HasExited() {
    if (pid <= 0) {
        return true;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        exitStatus = status;
        pid = -1;
        return true;
    }
    return false;
}

int ChildProcess::Wait() {
    if (pid <= 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    exitStatus = status;
    pid = -1;
    return status;
}

void ChildProcess::Stop(int signal) {
    if (pid > 0) {
        kill(pid, signal);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        exitStatus = status;
        pid = -1;
    }
    CloseDescriptors();
}

bool StartAnnouncingServer(ChildProcess& process, const std::vector<std::string>& argv,
                           std::string_view what, std::uint16_t& port, std::string& error) {
    if (!process.Start(argv, true, error)) return false;
    std::string line;
    unsigned announced = 0;
    if (!process.ReadLine(line, ANNOUNCE_TIMEOUT_MS) ||
        std::sscanf(line.c_str(), "PORT %u", &announced) != 1 || announced == 0 ||
        announced > 65535) {
        error = std::string(what) + " did not announce its port (got \"" + line + "\")";
        process.Stop(SIGKILL);
        return false;
    }
    port = static_cast<std::uint16_t>(announced);
    return true;
}

}  // namespace bw::test
