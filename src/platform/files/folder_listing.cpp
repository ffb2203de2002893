#include "platform/files/folder_listing.h"

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace bw {
namespace {

constexpr int FOLDER_OPEN_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK;

int OpenRetrying(int atFd, const char* path, int flags) {
    int fd;
    do {
        fd = ::openat(atFd, path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

FileKind ListedKind(unsigned char type) {
    switch (type) {
        case DT_REG:
            return FileKind::REGULAR_FILE;
        case DT_DIR:
            return FileKind::FOLDER;
        case DT_LNK:
            return FileKind::SYMBOLIC_LINK;
        default:
            return FileKind::OTHER;
    }
}

}  // namespace

FolderListing::FolderListing(FolderListing&& other) noexcept
    : listing(std::exchange(other.listing, nullptr)), own(other.own), errorCode(other.errorCode) {}

FolderListing& FolderListing::operator=(FolderListing&& other) noexcept {
    if (this != &other) {
        Close();
        listing = std::exchange(other.listing, nullptr);
        own = other.own;
        errorCode = other.errorCode;
    }
    return *this;
}

bool FolderListing::Open(const std::string& path) {
    Close();
    if (path.empty()) {
        errorCode = ENOENT;
        return false;
    }
    return Adopt(OpenRetrying(AT_FDCWD, path.c_str(), FOLDER_OPEN_FLAGS));
}

bool FolderListing::OpenChild(const FolderListing& parent, const std::string& name,
                              bool followLink) {
    Close();
    if (!parent.IsOpen()) {
        errorCode = EBADF;
        return false;
    }
    const int flags = FOLDER_OPEN_FLAGS | (followLink ? 0 : O_NOFOLLOW);
    return Adopt(OpenRetrying(::dirfd(parent.listing), name.c_str(), flags));
}

bool FolderListing::Adopt(int fd) {
    if (fd < 0) {
        errorCode = errno;
        return false;
    }
    if (!StatusAt(fd, ".", false, own) || (listing = ::fdopendir(fd)) == nullptr) {
        errorCode = errno;
        ::close(fd);
        return false;
    }
    errorCode = 0;
    return true;
}

bool FolderListing::Next(std::string& name, FileKind& listedKind) {
    if (listing == nullptr) {
        errorCode = EBADF;
        return false;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            errorCode = errno;
            return false;
        }
        const std::string_view entryName = entry->d_name;
        if (entryName == "." || entryName == "..") {
            continue;
        }
        name.assign(entryName);
        listedKind = ListedKind(entry->d_type);
        return true;
    }
}

bool FolderListing::Status(const std::string& name, bool followLink, FileStatus& status) {
    if (listing == nullptr) {
        errorCode = EBADF;
        return false;
    }
    if (!StatusAt(::dirfd(listing), name, followLink, status)) {
        errorCode = errno;
        return false;
    }
    return true;
}

void FolderListing::Close() {
    if (listing != nullptr) {
        ::closedir(listing);
        listing = nullptr;
    }
}

}  // namespace bw
