#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace bw::test {

// A program started by a test; stopped (SIGTERM, then waited for) when the object goes.
class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path) with the arguments. With captureStdout its standard output is a
    // pipe that ReadLine reads; otherwise it goes to /dev/null. Standard error is inherited.
    // Its standard input is a pipe that reaches end of input when this object (or the test
    // process) goes, so a server can watch it to end itself.
    [[nodiscard]] bool Start(const std::vector<std::string>& argv, bool captureStdout,
                             std::string& error);

    // Reads one line of the captured output (without its LF), waiting at most timeoutMs.
    // False on timeout, end of output or error.
    [[nodiscard]] bool ReadLine(std::string& line, std::uint32_t timeoutMs);

    // True when the process has ended (then ExitStatus is valid).
    [[nodiscard]] bool HasExited();
    [[nodiscard]] int ExitStatus() const { return exitStatus; }
    [[nodiscard]] pid_t Pid() const { return pid; }

    // Waits until the process ends on its own and answers its wait status (-1 when none runs).
    int Wait();

    // Sends signal and waits until the process has ended. Safe to call when not running.
    void Stop(int signal);

  private:
    void CloseDescriptors();

    pid_t pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    int exitStatus = 0;
    std::string pending;
};

// Starts a server (argv, as ChildProcess::Start takes it) that prints "PORT <n>" as its first
// line once it listens, and reads n into port, waiting at most ANNOUNCE_TIMEOUT_MS. False,
// with error naming the server as `what` ("the fault HTTP server"), when it does not start or
// announce a port; the process is then killed.
inline constexpr std::uint32_t ANNOUNCE_TIMEOUT_MS = 20'000;
[[nodiscard]] bool StartAnnouncingServer(ChildProcess& process,
                                         const std::vector<std::string>& argv,
                                         std::string_view what, std::uint16_t& port,
                                         std::string& error);

}  // namespace bw::test
