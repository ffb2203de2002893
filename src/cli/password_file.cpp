#include "cli/password_file.h"

#include <cerrno>
#include <cstdio>
#include <string_view>

#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/password_text.h"

namespace bw {
namespace {

// Closes the file and overwrites what was read of it, however the reading ends.
class OpenPasswordFile {
  public:
    explicit OpenPasswordFile(const std::string& path)
        : descriptor(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) {}
    ~OpenPasswordFile() {
        explicit_bzero(bytes, sizeof bytes);
        if (descriptor >= 0) close(descriptor);
    }
    OpenPasswordFile(const OpenPasswordFile&) = delete;
    OpenPasswordFile& operator=(const OpenPasswordFile&) = delete;

    int descriptor;
    // A longest line, its CR LF and one byte more, which shows that the line is longer.
    char bytes[MAX_PASSWORD_BYTES + 3];
    std::size_t count = 0;
};

std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

bool ReadPasswordFile(const std::string& path, std::u16string& password, std::string& problem) {
    const std::string named = "the password file " + path;
    OpenPasswordFile file(path);
    struct stat status {};
    if (file.descriptor < 0 || fstat(file.descriptor, &status) != 0) {
        const int error = errno;
        problem = "cannot open " + named + ": " + strerror(error);
        return false;
    }
    // Asked of the file opened, so that it cannot be swapped between the question and the read.
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        problem = named + " may be read or changed by others than its owner (mode " +
                  ModeText(status.st_mode) + "): make it the owner's alone (chmod 600 " + path +
                  ")";
        return false;
    }
    // Up to the first line end, or until there is more than any line the file may hold.
    for (;;) {
        const std::string_view read(file.bytes, file.count);
        if (read.find('\n') != std::string_view::npos || file.count == sizeof file.bytes) break;
        const ssize_t got =
            ::read(file.descriptor, file.bytes + file.count, sizeof file.bytes - file.count);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            const int error = errno;
            problem = "cannot read " + named + ": " + strerror(error);
            return false;
        }
        if (got == 0) break;
        file.count += static_cast<std::size_t>(got);
    }
    const std::string_view line = FirstLine(std::string_view(file.bytes, file.count));
    if (line.size() > MAX_PASSWORD_BYTES) {
        problem = "the first line of " + named + " is longer than " +
                  std::to_string(MAX_PASSWORD_BYTES) + " bytes";
        return false;
    }
    if (!TakePassword(line, password)) {
        problem = "the first line of " + named + " is not UTF-8 text";
        return false;
    }
    return true;
}

}  // namespace bw
