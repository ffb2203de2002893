#pragma once

#include <cstddef>
#include <string>

#include "servers/temp_dir.h"

namespace bw::test {

// A fresh temporary folder (see TempDir) that every user may use, so an unprivileged child
// process can work in it too.
class ScratchFolder {
  public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return folder.Path(); }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;

    // Creates nested sub-folders so that the answer, a folder path, is exactly `length`
    // bytes long (length must exceed Path().size() + 1).
    std::string MakeFolderOfLength(std::size_t length) const;

  private:
    TempDir folder;
};

// The whole content of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::string& path);
// Creates or replaces a file with the given bytes.
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace bw::test
