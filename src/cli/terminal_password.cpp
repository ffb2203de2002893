#include "cli/terminal_password.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include "cli/password_text.h"

namespace bw {
namespace {

constexpr int STOP_QUESTION_INTERVAL_MS = 100;

void WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// The terminal with echo off for as long as the object lives; what was read is overwritten
// when it goes.
class QuietTerminal {
  public:
    QuietTerminal() : descriptor(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)) {
        if (descriptor < 0 || tcgetattr(descriptor, &saved) != 0) return;
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
        quiet.c_lflag |= ICANON;
        echoOff = tcsetattr(descriptor, TCSAFLUSH, &quiet) == 0;
    }
    ~QuietTerminal() {
        explicit_bzero(bytes, sizeof bytes);
        if (echoOff) {
            (void)tcsetattr(descriptor, TCSAFLUSH, &saved);
            // The line end typed was not echoed either.
            WriteAll(descriptor, "\n");
        }
        if (descriptor >= 0) close(descriptor);
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

    [[nodiscard]] bool EchoOff() const { return echoOff; }

    int descriptor;
    // A longest line, its line end and one byte more, which shows that the line is longer.
    char bytes[MAX_PASSWORD_BYTES + 2];
    std::size_t count = 0;

  private:
    termios saved{};
    bool echoOff = false;
};

}  // namespace

TerminalAnswer AskPasswordOnTerminal(std::string_view prompt, std::u16string& password,
                                     std::string& problem,
                                     const std::function<bool()>& stopRequested) {
    QuietTerminal terminal;
    if (!terminal.EchoOff()) return TerminalAnswer::NO_TERMINAL;
    WriteAll(terminal.descriptor, prompt);
    // One line: the terminal hands it over once Enter is pressed. A longer one is read to
    // its end and refused.
    bool lineEnded = false;
    bool tooLong = false;
    while (!lineEnded) {
        if (terminal.count == sizeof terminal.bytes) {
            tooLong = true;
            terminal.count = 0;
        }
        if (stopRequested()) return TerminalAnswer::INTERRUPTED;
        pollfd typed{terminal.descriptor, POLLIN, 0};
        const int ready = poll(&typed, 1, STOP_QUESTION_INTERVAL_MS);
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        char* into = terminal.bytes + terminal.count;
        const ssize_t got =
            ready < 0 ? ready
                      : read(terminal.descriptor, into, sizeof terminal.bytes - terminal.count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            problem = std::string("cannot read the terminal: ") + strerror(error);
            return TerminalAnswer::REFUSED;
        }
        if (got == 0) break;  // end of input (Ctrl-D)
        terminal.count += static_cast<std::size_t>(got);
        lineEnded = std::memchr(into, '\n', static_cast<std::size_t>(got)) != nullptr;
    }
    if (!lineEnded && terminal.count == 0 && !tooLong) {
        problem = "no password was typed";
        return TerminalAnswer::REFUSED;
    }
    const std::string_view line = FirstLine(std::string_view(terminal.bytes, terminal.count));
    if (tooLong || line.size() > MAX_PASSWORD_BYTES) {
        problem =
            "the password typed is longer than " + std::to_string(MAX_PASSWORD_BYTES) + " bytes";
        return TerminalAnswer::REFUSED;
    }
    if (!TakePassword(line, password)) {
        problem = "the password typed is not UTF-8 text";
        return TerminalAnswer::REFUSED;
    }
    return TerminalAnswer::TYPED;
}

}  // namespace bw
