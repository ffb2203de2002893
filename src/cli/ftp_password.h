#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bw {

// The environment variable that may hold the FTP password.
inline constexpr char FTP_PASSWORD_VARIABLE[] = "BRINDLEWICK_FTP_PASSWORD";

// Where the batch program finds the FTP password, and whom it is for.
struct FtpPasswordSources {
    // A file whose first line is the password (ReadPasswordFile); empty when none is named.
    std::string passwordFile;
    // For the terminal's prompt (UTF-8, as given).
    std::string userName;
    std::string server;
};

// How finding the password ended.
enum class PasswordOutcome : std::uint8_t {
    FOUND,    // it is in the password
    MISSING,  // none could be had; problem says why
    STOPPED,  // a stop signal came while the terminal was asked
};

// Finds the FTP password, never in the process's arguments: in sources.passwordFile when it
// is named, else in FTP_PASSWORD_VARIABLE when that is set (its value is then overwritten in
// the process's environment and the variable removed, so no later look at the process or
// a child finds it), else asked on the controlling terminal without echo. Appends it to
// password, which the caller wipes once it has been used.
[[nodiscard]] PasswordOutcome FindFtpPassword(const FtpPasswordSources& sources,
                                              std::u16string& password, std::string& problem);

// The terminal's question: "FTP password for USER at SERVER: ", any control character of
// either shown as "?" so that nothing typed into a project file can steer the terminal.
[[nodiscard]] std::string PasswordPrompt(std::string_view userName, std::string_view server);

}  // namespace bw
