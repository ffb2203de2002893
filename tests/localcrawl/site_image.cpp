#include "site_image.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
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

void SiteImage::SetWriteTime(const std::string& relativePath, std::time_t time) const {
    const std::string path = PathOf(relativePath);
    const struct timespec times[2] = {{time, 0}, {time, 0}};
    Check(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, path);
}

}  // namespace bw::test
