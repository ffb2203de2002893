#pragma once

#include <cstdint>
#include <string>

namespace bw::test {

// Watches a folder for what happens to the files in it (inotify), so a test can wait for
// another process to create, open or close a file instead of sleeping.
class FolderWatch {
  public:
    explicit FolderWatch(const std::string& folder);
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits until the file named name gets one of the events in mask (IN_CREATE, IN_OPEN,
    // IN_CLOSE_WRITE, ...). Every event read on the way is used up, so a later call sees
    // only what happens after this one returned. False when timeoutMs passes first or the
    // watch could not be set up.
    [[nodiscard]] bool WaitFor(const std::string& name, std::uint32_t mask,
                               std::uint32_t timeoutMs);

  private:
    int descriptor = -1;
};

}  // namespace bw::test
