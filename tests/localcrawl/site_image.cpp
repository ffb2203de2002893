#include "site_image.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "platform/files/scratch_folder.h"

namespace bw::test {
namespace {

void Check(bool done, const std::string& what) {
    if (!done) throw std::runtime_error("cannot make " + what);
}

}  // namespace

SiteImage::SiteImage() : root(temp.Path() + "/site") {
    Check(::mkdir(root.c_str(), 0755) == 0, root);
    Check(::mkdir(OutsidePath().c_str(), 0755) == 0, OutsidePath());
}

std::u16string SiteImage::RootText() const { return std::u16string(root.begin(), root.end()); }

std::string SiteImage::PathOf(const std::string& relativePath) const {
    return root + "/" + relativePath;
}

std::string SiteImage::OutsidePath() const { return temp.Path() + "/outside"; }

void SiteImage::MakeParents(const std::string& path) const {
    for (std::size_t slash = path.find('/', temp.Path().size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        Check(::mkdir(folder.c_str(), 0755) == 0 || errno == EEXIST, folder);
    }
}

void SiteImage::Write(const std::string& relativePath, const std::string& bytes) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path);
    WriteFileBytes(path, bytes);
    Check(FileExists(path), path);
}

void SiteImage::Folder(const std::string& relativePath) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path + "/");
}

void SiteImage::Link(const std::string& relativePath, const std::string& target) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path);
    Check(::symlink(target.c_str(), path.c_str()) == 0, path);
}

void SiteImage::Fifo(const std::string& relativePath) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path);
    Check(::mkfifo(path.c_str(), 0644) == 0, path);
}

bool SiteImage::NullDevice(const std::string& relativePath) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path);
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

void SiteImage::SparseFile(const std::string& relativePath, std::uint64_t size,
                           const std::vector<std::pair<std::uint64_t, std::string>>& pieces) const {
    const std::string path = PathOf(relativePath);
    MakeParents(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    Check(fd >= 0, path);
    bool written = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    for (const auto& [offset, bytes] : pieces) {
        written = written && ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset)) ==
                                 static_cast<ssize_t>(bytes.size());
    }
    ::close(fd);
    Check(written, path);
}

void SiteImage::Permissions(const std::string& relativePath, unsigned mode) const {
    const std::string path = PathOf(relativePath);
    Check(::chmod(path.c_str(), static_cast<mode_t>(mode)) == 0, path);
}

void SiteImage::OpenToEveryone() const {
    Check(::chmod(temp.Path().c_str(), 0755) == 0, temp.Path());
}

void SiteImage::SetWriteTime(const std::string& relativePath, std::time_t time) const {
    const std::string path = PathOf(relativePath);
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    Check(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, path);
}

}  // namespace bw::test
