#include "cli/ftp_password.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include <string.h>

#include "cli/password_file.h"
#include "cli/password_text.h"
#include "cli/stop_signals.h"
#include "cli/terminal_password.h"

extern char** environ;

namespace bw {
namespace {

// The value of FTP_PASSWORD_VARIABLE, appended to password; then the environment's own copy
// is overwritten and the variable removed. Nothing when it is not set.
std::optional<PasswordOutcome> TakeEnvironmentPassword(std::u16string& password,
                                                       std::string& problem) {
    const std::string_view name = FTP_PASSWORD_VARIABLE;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        if (!text.starts_with(name) || text.size() == name.size() || text[name.size()] != '=') {
            continue;
        }
        char* value = *entry + name.size() + 1;
        const std::size_t length = std::strlen(value);
        const bool taken = length <= MAX_PASSWORD_BYTES && TakePassword({value, length}, password);
        if (!taken) {
            problem = std::string(FTP_PASSWORD_VARIABLE) +
                      (length > MAX_PASSWORD_BYTES
                           ? " is longer than " + std::to_string(MAX_PASSWORD_BYTES) + " bytes"
                           : " is not UTF-8 text");
        }
        explicit_bzero(value, length);
        (void)unsetenv(FTP_PASSWORD_VARIABLE);
        return taken ? PasswordOutcome::FOUND : PasswordOutcome::MISSING;
    }
    return std::nullopt;
}

std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& byte : shown) {
        const auto unit = static_cast<unsigned char>(byte);
        if (unit < 0x20 || unit == 0x7f) byte = '?';
    }
    return shown;
}

}  // namespace

std::string PasswordPrompt(std::string_view userName, std::string_view server) {
    return "FTP password for " + Shown(userName) + " at " + Shown(server) + ": ";
}

PasswordOutcome FindFtpPassword(const FtpPasswordSources& sources, std::u16string& password,
                                std::string& problem) {
    if (!sources.passwordFile.empty()) {
        return ReadPasswordFile(sources.passwordFile, password, problem) ? PasswordOutcome::FOUND
                                                                         : PasswordOutcome::MISSING;
    }
    if (const auto outcome = TakeEnvironmentPassword(password, problem)) return *outcome;
    const auto stopRequested = [] { return StopSignalReceived() != 0; };
    switch (AskPasswordOnTerminal(PasswordPrompt(sources.userName, sources.server), password,
                                  problem, stopRequested)) {
        case TerminalAnswer::TYPED:
            return PasswordOutcome::FOUND;
        case TerminalAnswer::INTERRUPTED:
            return PasswordOutcome::STOPPED;
        case TerminalAnswer::REFUSED:
            return PasswordOutcome::MISSING;
        case TerminalAnswer::NO_TERMINAL:
            break;
    }
    problem = std::string("no FTP password: give --password-file FILE or set ") +
              FTP_PASSWORD_VARIABLE + ", or run on a terminal to be asked";
    return PasswordOutcome::MISSING;
}

}  // namespace bw
