#pragma once

#include <string>

#include <dirent.h>

#include "platform/files/file_status.h"

namespace bw {

// One open folder listing: its entries one at a time, in the order the file system keeps
// them, without "." and "..". Closed when destroyed. Opening a sub-folder goes through the
// parent's descriptor, so the walk never leaves the folders it has opened.
class FolderListing {
  public:
    FolderListing() = default;
    ~FolderListing() { Close(); }
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    FolderListing(FolderListing&& other) noexcept;
    FolderListing& operator=(FolderListing&& other) noexcept;

    // Opens the folder at `path` (UTF-8; a link in it is followed). Failure (missing, not a
    // folder, no access, an empty path): false, ErrorCode() the system's code.
    [[nodiscard]] bool Open(const std::string& path);
    // Opens the sub-folder `name` of the open listing `parent`; a symbolic link named so
    // is followed only when followLink. Failure: false, ErrorCode() the system's code.
    [[nodiscard]] bool OpenChild(const FolderListing& parent, const std::string& name,
                                 bool followLink);

    // The next entry's name, and its kind as the listing tells it without a look at the
    // entry (OTHER when the file system does not say). False at the end of the listing
    // (ErrorCode() 0) or when reading fails (ErrorCode() the system's code).
    [[nodiscard]] bool Next(std::string& name, FileKind& listedKind);
    // The status of entry `name` of this folder. Failure: false, ErrorCode() set.
    [[nodiscard]] bool Status(const std::string& name, bool followLink, FileStatus& status);

    // The status of the open folder itself (taken when it was opened).
    const FileStatus& Own() const { return own; }
    bool IsOpen() const { return listing != nullptr; }
    int ErrorCode() const { return errorCode; }
    void Close();

  private:
    [[nodiscard]] bool Adopt(int fd);

    DIR* listing = nullptr;
    FileStatus own;
    int errorCode = 0;
};

}  // namespace bw
