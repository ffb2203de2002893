#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "servers/temp_dir.h"

namespace bw::test {

// A site image that a test builds: the folder "site" inside a fresh temporary folder, beside
// the folder "outside" for things the crawl must never reach. Relative paths below are
// relative to the site folder; missing parent folders are made.
class SiteImage {
  public:
    SiteImage();

    const std::string& Root() const { return root; }
    std::u16string RootText() const;
    // Root() + "/" + relativePath.
    std::string PathOf(const std::string& relativePath) const;
    // The sibling folder of the site folder that is out of its reach.
    std::string OutsidePath() const;

    void Write(const std::string& relativePath, const std::string& bytes) const;
    void Folder(const std::string& relativePath) const;
    // A symbolic link at relativePath whose content is target.
    void Link(const std::string& relativePath, const std::string& target) const;
    void Fifo(const std::string& relativePath) const;
    // A character device like /dev/null. False when the system does not let the test make one.
    [[nodiscard]] bool NullDevice(const std::string& relativePath) const;
    // A file of `size` bytes that holds `pieces` (each at its offset) and no data elsewhere,
    // so it takes no room on the disk.
    void SparseFile(const std::string& relativePath, std::uint64_t size,
                    const std::vector<std::pair<std::uint64_t, std::string>>& pieces) const;
    // Sets the permission bits of a file or folder.
    void Permissions(const std::string& relativePath, unsigned mode) const;
    // Lets every user reach the site folder, for a child process without privileges.
    void OpenToEveryone() const;
    // Sets the last write time (seconds since 1970 UTC) without following a link.
    void SetWriteTime(const std::string& relativePath, std::time_t time) const;

  private:
    void MakeParents(const std::string& path) const;

    TempDir temp;
    std::string root;
};

}  // namespace bw::test
