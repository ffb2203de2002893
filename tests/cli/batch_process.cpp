/*
 * Runs a program as a child process and collects its exit code, output and error text. Start()
 * spawns it with standard output in a file and standard error in another file or on a
 * pseudo-terminal; Finish() waits for the end and loads the results. With a terminal the test can
 * wait for a prompt, type and read the modes in between. A positive pid marks a child not yet
 * reaped, and a terminal descriptor of 0 or more marks a pseudo-terminal, which stays open after
 * Finish().
 */
#include "batch_process.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace bw::test {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pointers lead into the given strings, which must outlive them unchanged. The closing null is
// how posix_spawn finds the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

// Ends a child that a failed test left running, and waits for it so that no zombie remains.
BatchProcess::~BatchProcess() {
    if (pid > 0) {
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (terminal >= 0) close(terminal);
}

bool BatchProcess::Start(const BatchLaunch& launch, std::string& error) {
    int terminalSide = -1;
    char terminalName[256] = {};
    if (launch.errorOnTerminal &&
        openpty(&terminal, &terminalSide, terminalName, nullptr, nullptr) != 0) {
        error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    // A session of its own; a terminal it opens then becomes its controlling terminal.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string outputPath = folder.Path() + "/stdout";
    const std::string errorPath = folder.Path() + "/stderr";
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (terminalSide >= 0) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, terminalName, O_RDWR, 0);
        // The child reopens the terminal by name as its standard error, so the two inherited
        // descriptors are not needed there.
        posix_spawn_file_actions_addclose(&actions, terminal);
        posix_spawn_file_actions_addclose(&actions, terminalSide);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // Takes effect before the program is executed, so a relative program path would be looked up
    // from this folder.
    posix_spawn_file_actions_addchdir_np(&actions, launch.directory.c_str());

    std::vector<std::string> arguments = launch.argv;
    // An entry of the launch replaces the test's own of that name, which the program would
    // otherwise find first.
    const auto replaced = [&launch](std::string_view entry) {
        // The equals sign is part of the compared name: an entry for BW_TEST=1 does not match a
        // given BW_TEST_HOST=x.
        const std::string_view name = entry.substr(0, entry.find('=') + 1);
        return std::any_of(launch.environment.begin(), launch.environment.end(),
                           [name](const std::string& given) { return given.starts_with(name); });
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!replaced(*entry)) environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);
    const int result =
        posix_spawn(&pid, arguments.at(0).c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held this side open, reading the terminal would never reach its end and
    // Finish() would hang.
    if (terminalSide >= 0) close(terminalSide);
    if (result != 0) {
        // posix_spawn returns the error number itself, and pid is unspecified after a failure; -1
        // keeps the destructor from signalling a stranger.
        pid = -1;
        error = "cannot start " + arguments.at(0) + ": " + std::strerror(result);
        return false;
    }
    return true;
}

// Appends one chunk to errors. A timeout of -1 waits without limit; false means that time ran out
// or the terminal has ended.
bool BatchProcess::ReadTerminal(int timeoutMs) {
    pollfd ready{terminal, POLLIN, 0};
    int polled = 0;
    while ((polled = poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (polled <= 0) return false;
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(terminal, buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    // A terminal whose other side has closed answers end of input or EIO once drained.
    if (count <= 0) return false;
    errors.append(buffer, static_cast<std::size_t>(count));
    return true;
}

void BatchProcess::ReadTerminalToEnd() {
    while (ReadTerminal(-1)) {
    }
}

bool BatchProcess::WaitForTerminalText(const std::string& text) {
    if (terminal < 0) return false;
    // Searches all text gathered so far, so a prompt split over two reads is found. The 60 seconds
    // apply to each read, not to the whole wait.
    while (errors.find(text) == std::string::npos) {
        if (!ReadTerminal(60'000)) return false;
    }
    return true;
}

bool BatchProcess::Type(const std::string& bytes) const {
    return terminal >= 0 &&
           write(terminal, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

unsigned BatchProcess::TerminalLocalModes() const {
    termios modes{};
    return terminal >= 0 && tcgetattr(terminal, &modes) == 0 ? modes.c_lflag : 0;
}

bool BatchProcess::Finish() {
    if (pid <= 0) return false;
    // Drained before waiting: a child blocked on a full terminal buffer would never exit.
    if (terminal >= 0) ReadTerminalToEnd();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    // A child killed by a signal has no exit code and is reported as -1.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    output = ReadFile(folder.Path() + "/stdout");
    // With a terminal, ReadTerminal() has already gathered the error text.
    if (terminal < 0) errors = ReadFile(folder.Path() + "/stderr");
    return true;
}

bool RunBatch(const BatchLaunch& launch, BatchProcess& process, std::string& why) {
    return process.Start(launch, why) && process.Finish();
}

}  // namespace bw::test
