#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include "servers/temp_dir.h"

namespace bw::test {

// How a test starts the batch program.
struct BatchLaunch {
    // The program's arguments, argv[0] (the program's path) first.
    std::vector<std::string> argv;
    // The folder it starts in.
    std::string directory;
    // "NAME=value" entries added to the test's own environment, each in place of the test's
    // own of that name.
    std::vector<std::string> environment;
    // Standard error on a pseudo-terminal rather than a file; the terminal is the process's
    // controlling terminal, so /dev/tty opens it. Without it the process has none: it runs in
    // a session of its own, away from the terminal of whoever runs the tests.
    bool errorOnTerminal = false;
};

// The batch program as a real process: standard input /dev/null, standard output into a file,
// standard error into a file or a pseudo-terminal, collected until the process ends.
class BatchProcess {
  public:
    BatchProcess() = default;
    // Ends a process still running (SIGKILL) and waits for it.
    ~BatchProcess();
    BatchProcess(const BatchProcess&) = delete;
    BatchProcess& operator=(const BatchProcess&) = delete;

    [[nodiscard]] bool Start(const BatchLaunch& launch, std::string& error);
    // Waits until the process ends and collects what it wrote. False when it was not started.
    [[nodiscard]] bool Finish();

    // With errorOnTerminal, while the process runs: reads what it shows until text appears
    // (true) or the terminal closes or stays silent for a minute (false); what was read is
    // kept with Errors().
    [[nodiscard]] bool WaitForTerminalText(const std::string& text);
    // Types bytes on the terminal, as at its keyboard.
    [[nodiscard]] bool Type(const std::string& bytes) const;
    // The terminal's local modes now (ECHO, ICANON ...); 0 without a terminal.
    [[nodiscard]] unsigned TerminalLocalModes() const;

    pid_t Pid() const { return pid; }
    // After Finish: the exit code (-1 when a signal ended it), standard output and error.
    int ExitCode() const { return exitCode; }
    const std::string& Output() const { return output; }
    const std::string& Errors() const { return errors; }

  private:
    // Reads the terminal until the process has ended and the terminal is drained.
    void ReadTerminalToEnd();
    // Reads what the terminal holds, waiting up to timeoutMs for it; false at its end.
    bool ReadTerminal(int timeoutMs);

    TempDir folder;
    pid_t pid = -1;
    int terminal = -1;  // the pseudo-terminal's master side
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Runs launch to its end; false (with why) when it cannot be started.
[[nodiscard]] bool RunBatch(const BatchLaunch& launch, BatchProcess& process, std::string& why);

}  // namespace bw::test
