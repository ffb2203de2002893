#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/unique_fd.h"

// Thin POSIX file services. Paths are UTF-8 byte strings. Every open refuses a
// symbolic link in the last path component and anything but a regular file, and
// takes a non-blocking advisory lock (flock) so that two of our openers never
// share a file they must hold alone.
namespace bw {

// The longest path the system accepts, in bytes, without the terminator.
inline constexpr std::size_t MAX_PATH_BYTES = PATH_MAX - 1;

// Opens or creates `path` for reading and writing, takes the exclusive lock and only
// then empties the file, so a file held by another opener is never emptied.
// Failure (held elsewhere, a link, not a regular file, no permission): false, out closed.
[[nodiscard]] bool OpenExclusiveEmptied(const std::string& path, UniqueFd& out);

// Creates `path`, which must not exist yet (never through a link), for reading and
// writing with the exclusive lock. Failure (exists, no permission): false, out closed.
[[nodiscard]] bool CreateExclusiveNew(const std::string& path, UniqueFd& out);

// What the open descriptor of a regular file tells about it.
struct OpenedFileFacts {
    std::uint64_t size = 0;
    // Last write, in 100 ns units since 1601-01-01 UTC (FileTimeOf).
    std::uint64_t lastWriteTime = 0;
};

// Opens the existing regular file `path` read-only with a shared lock and answers its facts.
// Failure (missing, a link, not a regular file, held exclusively elsewhere): false.
[[nodiscard]] bool OpenSharedForRead(const std::string& path, UniqueFd& out,
                                     OpenedFileFacts& facts);

// As OpenSharedForRead, for relativePath beneath the open folder folderFd: symbolic links
// (the last component's too) are followed only while they stay beneath it. Failure as
// OpenSharedForRead; errno EXDEV when the path leads out of the folder through "..", an
// absolute link or a link that points out.
[[nodiscard]] bool OpenSharedForReadBeneath(int folderFd, const std::string& relativePath,
                                            UniqueFd& out, OpenedFileFacts& facts);

// Writes all `count` bytes at `offset`, retrying short writes. Failure: false.
[[nodiscard]] bool WriteAllAt(int fd, const void* bytes, std::size_t count, std::uint64_t offset);

// Reads up to `count` bytes from `offset`, retrying short reads, until count or the end of
// the file; `done` is the number read. Failure (a read error): false.
[[nodiscard]] bool ReadAllAt(int fd, void* bytes, std::size_t count, std::uint64_t offset,
                             std::size_t& done);

// Makes `size` the end of the file. Failure: false.
[[nodiscard]] bool TruncateAt(int fd, std::uint64_t size);

// Waits until the file's data is on the medium. Failure: false.
[[nodiscard]] bool SyncToMedium(int fd);

// Renames `from` over `to` in one step (an existing `to` is replaced). Failure: false.
[[nodiscard]] bool ReplaceFile(const std::string& from, const std::string& to);

// Removes the directory entry `path` (never what a link points to). Failure: false.
[[nodiscard]] bool RemoveFile(const std::string& path);

// Removes the regular file `path` only when no opener holds it: its exclusive lock is
// taken at once and kept until the entry is gone, so a file that a live writer holds
// stays. Never follows a link. False when it is held, not a regular file, or not removed.
[[nodiscard]] bool RemoveUnheldFile(const std::string& path);

// The system's message for an error code (errno), in UTF-8, e.g. "No space left on device".
std::string SystemErrorText(int code);

}  // namespace bw
