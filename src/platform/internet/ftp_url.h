#pragma once

#include <span>
#include <string>
#include <string_view>

namespace bw {

// The address of the FTP server named by the server field: "ftp://" and the field, which holds
// a host name or address and optionally ":port" ("ftp.example.com", "192.0.2.7:2121",
// "[2001:db8::7]"). False when the field is empty or holds anything else: a user name or
// password ("user:password@host"), a scheme, a path, spaces or control characters.
[[nodiscard]] bool FtpServerUrl(std::u16string_view server, std::string& url);

// Appends to a server address the path of a remote directory or file, given as its names (raw
// bytes) from the server's root down: "/%2F" (the root itself, not the login folder), the names
// percent-encoded byte by byte and joined by "/", and "/" after a directory ("/%2F/" for the
// root directory, named by no names). False, with nothing appended, when a name cannot name one
// entry of its directory: empty, "." or "..", or holding "/" or a control character.
[[nodiscard]] bool AppendFtpPath(std::span<const std::string> names, bool directory,
                                 std::string& url);

}  // namespace bw
