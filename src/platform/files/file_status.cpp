#include "platform/files/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/file_time.h"

namespace bw {
namespace {

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::REGULAR_FILE;
    if (S_ISDIR(mode)) return FileKind::FOLDER;
    if (S_ISLNK(mode)) return FileKind::SYMBOLIC_LINK;
    if (S_ISFIFO(mode)) return FileKind::NAMED_PIPE;
    if (S_ISCHR(mode)) return FileKind::CHARACTER_DEVICE;
    if (S_ISBLK(mode)) return FileKind::BLOCK_DEVICE;
    if (S_ISSOCK(mode)) return FileKind::SOCKET;
    return FileKind::OTHER;
}

void Fill(const struct stat& raw, FileStatus& status) {
    status.kind = KindOf(raw.st_mode);
    status.identity = {static_cast<std::uint64_t>(raw.st_dev),
                       static_cast<std::uint64_t>(raw.st_ino)};
    status.size = raw.st_size > 0 ? static_cast<std::uint64_t>(raw.st_size) : 0;
    status.lastWriteTime = FileTimeOf(raw.st_mtim.tv_sec, raw.st_mtim.tv_nsec);
}

}  // namespace

bool StatusAt(int folderFd, const std::string& name, bool followLink, FileStatus& status) {
    struct stat raw {};
    if (::fstatat(folderFd, name.c_str(), &raw, followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    Fill(raw, status);
    return true;
}

bool StatusOf(const std::string& path, FileStatus& status) {
    struct stat raw {};
    if (::stat(path.c_str(), &raw) != 0) {
        return false;
    }
    Fill(raw, status);
    return true;
}

}  // namespace bw
