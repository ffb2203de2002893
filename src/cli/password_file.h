#pragma once

#include <string>

namespace bw {

// Appends the first line of the file at path (without its line end) to password. The file
// must be readable and writable by its owner alone, as a key file for ssh must be: a file
// that its group or other users can read is refused rather than used, since the password in
// it is no secret any more. False with the reason otherwise (the file cannot be opened or
// read, its mode is too open, the line is longer than MAX_PASSWORD_BYTES or not UTF-8);
// the reason never holds the file's bytes. Every byte read is overwritten before it returns.
[[nodiscard]] bool ReadPasswordFile(const std::string& path, std::u16string& password,
                                    std::string& problem);

}  // namespace bw
