#include "platform/files/file_operations.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/files/file_time.h"

namespace bw {
namespace {

constexpr mode_t NEW_FILE_MODE = 0666;  // narrowed by the process's umask

int OpenRetrying(const std::string& path, int flags) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, NEW_FILE_MODE);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int OpenBeneathRetrying(int folderFd, const std::string& relativePath) {
    struct open_how how {};
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, folderFd, relativePath.c_str(), &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
    return static_cast<int>(fd);
}

bool IsRegularFile(int fd, OpenedFileFacts& facts) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        errno = EINVAL;
        return false;
    }
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.lastWriteTime = FileTimeOf(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    return true;
}

bool Lock(int fd, int operation) {
    int result;
    do {
        result = ::flock(fd, operation | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Locks, checks and (for writing) empties a freshly opened descriptor.
bool Prepare(UniqueFd& fd, int lockOperation, bool empty, OpenedFileFacts& facts) {
    if (!fd.IsOpen() || !Lock(fd.Get(), lockOperation) || !IsRegularFile(fd.Get(), facts)) {
        fd.Reset();
        return false;
    }
    if (empty) {
        if (!TruncateAt(fd.Get(), 0)) {
            fd.Reset();
            return false;
        }
        facts.size = 0;
    }
    return true;
}

}  // namespace

bool OpenExclusiveEmptied(const std::string& path, UniqueFd& out) {
    UniqueFd fd(OpenRetrying(path, O_RDWR | O_CREAT));
    OpenedFileFacts facts;
    if (!Prepare(fd, LOCK_EX, true, facts)) {
        out.Reset();
        return false;
    }
    out = std::move(fd);
    return true;
}

bool CreateExclusiveNew(const std::string& path, UniqueFd& out) {
    UniqueFd fd(OpenRetrying(path, O_RDWR | O_CREAT | O_EXCL));
    OpenedFileFacts facts;
    if (!Prepare(fd, LOCK_EX, false, facts)) {
        out.Reset();
        return false;
    }
    out = std::move(fd);
    return true;
}

bool OpenSharedForRead(const std::string& path, UniqueFd& out, OpenedFileFacts& facts) {
    UniqueFd fd(OpenRetrying(path, O_RDONLY));
    if (!Prepare(fd, LOCK_SH, false, facts)) {
        out.Reset();
        return false;
    }
    out = std::move(fd);
    return true;
}

bool OpenSharedForReadBeneath(int folderFd, const std::string& relativePath, UniqueFd& out,
                              OpenedFileFacts& facts) {
    UniqueFd fd(OpenBeneathRetrying(folderFd, relativePath));
    if (!Prepare(fd, LOCK_SH, false, facts)) {
        out.Reset();
        return false;
    }
    out = std::move(fd);
    return true;
}

bool WriteAllAt(int fd, const void* bytes, std::size_t count, std::uint64_t offset) {
    const auto* next = static_cast<const std::uint8_t*>(bytes);
    while (count > 0) {
        const ssize_t written = ::pwrite(fd, next, count, static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool ReadAllAt(int fd, void* bytes, std::size_t count, std::uint64_t offset, std::size_t& done) {
    auto* next = static_cast<std::uint8_t*>(bytes);
    done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd, next + done, count - done, static_cast<off_t>(offset));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool TruncateAt(int fd, std::uint64_t size) {
    int result;
    do {
        result = ::ftruncate(fd, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool SyncToMedium(int fd) { return ::fsync(fd) == 0; }

bool ReplaceFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveUnheldFile(const std::string& path) {
    UniqueFd fd(OpenRetrying(path, O_RDONLY | O_NOCTTY));
    OpenedFileFacts facts;
    return Prepare(fd, LOCK_EX, false, facts) && RemoveFile(path);
}

std::string SystemErrorText(int code) {
    char buffer[256] = {};
    // The GNU strerror_r answers a pointer that may or may not be the buffer.
    return ::strerror_r(code, buffer, sizeof buffer);
}

}  // namespace bw
