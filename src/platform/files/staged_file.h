#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/file_access.h"
#include "platform/files/gzip_deflater.h"

namespace bw {

// A file written under a fresh temporary name in its folder (created exclusively, never
// through a link) and renamed to its real name only by Commit, so a failed or abandoned
// write never touches the file of that name. The temporary file is held (locked) while it is
// written, so that a later writer can tell a file being written from one a killed write left
// behind. Writes are buffered, and gzip-compressed when asked. A temporary file not committed
// is removed when the object goes.
//
// Each kind of file has its own temporary prefix, so that clearing the leftovers of one kind
// (RemoveAbandonedStagedFiles) never touches another's.
class StagedFile {
  public:
    // Temporary names are the writer's prefix and this many letters and digits:
    // ".sitemap.xml.tmp-Xq3b9Z".
    static constexpr std::size_t TEMPORARY_SUFFIX_LENGTH = 6;

    StagedFile() = default;
    ~StagedFile() { Discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Creates the temporary file in folder, named temporaryPrefix and random letters and
    // digits; with compress, the bytes appended go into it gzip-compressed. Failure: false,
    // ErrorCode() says why.
    [[nodiscard]] bool Create(std::u16string_view folder, std::u16string_view temporaryPrefix,
                              bool compress = false);
    // Adds bytes at the end (of the uncompressed stream). Failure: false.
    [[nodiscard]] bool Append(std::string_view bytes);
    // Writes what is buffered, waits for the medium and closes. Failure: false.
    [[nodiscard]] bool Finish();
    // Renames the finished file over finalName in the same folder. Failure: false, the
    // temporary file still there (Discard removes it).
    [[nodiscard]] bool Commit(std::u16string_view finalName);
    // Removes the temporary file unless it was committed.
    void Discard();

    int ErrorCode() const { return errorCode; }
    // The path of the temporary file (UTF-8); empty before Create.
    const std::string& TemporaryPath() const { return temporaryPath; }

  private:
    [[nodiscard]] bool Flush();

    FileAccess file;
    std::string folderBytes;
    std::string temporaryPath;
    std::string buffer;  // bytes for the file, compressed when compressing
    GzipDeflater deflater;
    bool compressing = false;
    std::uint64_t written = 0;
    int errorCode = 0;
    bool pending = false;  // a temporary file exists that is not committed
};

// Removes from folder the temporary files of writes that ended without removing them (a
// killed program): every regular file named temporaryPrefix and TEMPORARY_SUFFIX_LENGTH
// letters and digits that no writer holds. Nothing else is touched.
void RemoveAbandonedStagedFiles(std::u16string_view folder, std::u16string_view temporaryPrefix);

}  // namespace bw
