#pragma once

#include <string>

namespace bw::test {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the object goes.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path; empty when it could not be created.
    [[nodiscard]] const std::string& Path() const { return path; }

    // Writes a file (and its missing parent folders) under the folder. False on any error.
    [[nodiscard]] bool WriteFile(const std::string& relativePath, const std::string& bytes) const;

  private:
    std::string path;
};

}  // namespace bw::test
