#pragma once

#include <cstdint>
#include <string>

namespace bw {

// What a directory entry is (after following a symbolic link, when asked to).
enum class FileKind : std::uint8_t {
    REGULAR_FILE,
    FOLDER,
    SYMBOLIC_LINK,  // only when links are not followed
    NAMED_PIPE,
    CHARACTER_DEVICE,
    BLOCK_DEVICE,
    SOCKET,
    OTHER
};

// Tells two folders apart even when they are reached by different paths.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The facts of one file that the crawls use.
struct FileStatus {
    FileKind kind = FileKind::OTHER;
    FileIdentity identity;
    std::uint64_t size = 0;
    // Last write, in 100 ns units since 1601-01-01 UTC (0 for times before then).
    std::uint64_t lastWriteTime = 0;
};

// The status of entry `name` of the open folder `folderFd`; a symbolic link is followed
// when followLink. Failure (gone, a dangling link or a loop when following): false, errno set.
[[nodiscard]] bool StatusAt(int folderFd, const std::string& name, bool followLink,
                            FileStatus& status);

// The status of what `path` names, following every symbolic link. Failure: false, errno set.
[[nodiscard]] bool StatusOf(const std::string& path, FileStatus& status);

}  // namespace bw
