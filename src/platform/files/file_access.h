#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files/file_operations.h"
#include "platform/files/releasable_buffer.h"
#include "platform/files/unique_fd.h"

namespace bw {

// One file, named by a directory and a file name, opened either for positioned writing
// or read whole into memory ("mapped": FILE_MAPPED, View()). While open, the file is held through
// an advisory lock: exclusively when writing, shared when mapped, so no second FileAccess (in this
// or another process) can write a file that one of them holds.
class FileAccess {
  public:
    enum OpenMode : std::uint8_t { FILE_CLOSED = 0, FILE_OPEN = 1, FILE_MAPPED = 10 };

    static constexpr std::uint64_t READ_WHOLE_LIMIT = 256 * 1024;

    // Directory plus file name may hold at most this many bytes of UTF-8: room for the
    // separator between them within the platform's path limit.
    static constexpr std::size_t MAX_DIRECTORY_AND_NAME_BYTES = MAX_PATH_BYTES - 1;

    FileAccess() = default;
    ~FileAccess() { Close(); }
    FileAccess(const FileAccess&) = delete;
    FileAccess& operator=(const FileAccess&) = delete;

    // Creates the file, or empties an existing one once it holds it alone; never follows a
    // symbolic link. Success: FILE_OPEN, Size() 0. Failure (path too long, not creatable,
    // held by another opener): false, FILE_CLOSED, the file untouched.
    [[nodiscard]] bool CreateForWrite(std::u16string_view directory, std::u16string_view fileName);

    // As CreateForWrite, but the file must not exist yet; an existing file or link is
    // left alone and the answer is false.
    [[nodiscard]] bool CreateNewForWrite(std::u16string_view directory,
                                         std::u16string_view fileName);

    // Opens an existing, non-empty regular file read-only (never through a symbolic link)
    // and reads it whole into memory: a file of at most READ_WHOLE_LIMIT bytes into a buffer
    // kept for the next, a larger one into a ReleasableBuffer. It is read, never mapped, so
    // a file that another process cuts short gives what it held when read and cannot fault
    // later; a file that shrank gives what it still held (Size()). Success:
    // FILE_MAPPED, View() and ReadCursor() at its first byte, Size() its length. Failure (missing,
    // empty, a link, held exclusively): false, FILE_CLOSED.
    [[nodiscard]] bool OpenMapped(std::u16string_view directory, std::u16string_view fileName);

    // As OpenMapped, for the file at relativePath (bytes, '/'-separated) beneath the open
    // folder folderFd, following symbolic links only while they stay beneath it, and for at
    // most byteLimit bytes of it: a longer file gives its first byteLimit bytes (Size()) and
    // tells its length in WholeSize(). FullPath() is relativePath. Failure also when the
    // path leads out of the folder (ErrorCode() EXDEV).
    [[nodiscard]] bool OpenMappedBeneath(int folderFd, std::string_view relativePath,
                                         std::uint64_t byteLimit);

    // Writes count bytes at offset, which may be at most Size() so the file never gets a
    // gap. Success: Position() is offset + count, Size() grows to it if it ends past.
    // Failure (offset beyond Size(), not open for writing, write error): false, Size() unchanged.
    [[nodiscard]] bool WriteAt(const void* bytes, std::uint32_t count, std::uint64_t offset);

    // Waits until what was written is on the medium. Failure or not writing: false.
    [[nodiscard]] bool Sync();

    // Frees a large file's content, cuts a written file at Size() and closes; harmless when nothing
    // is open.
    void Close();

    OpenMode Mode() const { return openMode; }
    std::uint64_t Position() const { return position; }
    std::uint64_t Size() const { return size; }
    // The length of the file read as it was opened; above Size() when it was cut at a
    // limit. 0 unless FILE_MAPPED.
    std::uint64_t WholeSize() const { return openMode == FILE_MAPPED ? openedFacts.size : 0; }
    std::uint32_t LastWriteCount() const { return lastWriteCount; }
    // The last write time of the file read as it was opened (a file time, FileTimeOf);
    // 0 unless FILE_MAPPED.
    std::uint64_t LastWriteTime() const {
        return openMode == FILE_MAPPED ? openedFacts.lastWriteTime : 0;
    }
    // The system's error code (errno) of the last failed open or write; 0 after success.
    int ErrorCode() const { return errorCode; }
    // The directory, the separator and the file name as UTF-8; empty until set-up succeeded.
    const std::string& FullPath() const { return fullPath; }

    // The content read (FILE_MAPPED only; null otherwise) and the reader's cursor in it.
    const std::uint8_t* View() const { return content; }
    const std::uint8_t* ReadCursor() const { return readCursor; }
    // Moves the cursor count bytes on. Failure (past the end, not mapped): false, unmoved.
    [[nodiscard]] bool AdvanceCursor(std::uint64_t count);
    // Says that the first `count` bytes of View() will not be read again, so the memory they
    // hold may go: a large file's whole pages are given back (they read as zero bytes after);
    // a small file keeps its buffer.
    void ReleaseViewBefore(std::uint64_t count);

  private:
    // Resets the state and builds fullPath in place. Failure (a NUL, too long): false,
    // fullPath empty, errorCode set.
    [[nodiscard]] bool SetUpPath(std::u16string_view directory, std::u16string_view fileName);
    // Resets the state for an open of fullPath, which the caller then builds.
    void ResetForOpen();
    // Checks the fullPath just built; separated: it holds a separator besides the
    // directory and the name. Failure (a NUL, too long): false, fullPath empty, errorCode set.
    [[nodiscard]] bool CheckFullPath(bool separated);
    // Reads the first `length` bytes of the file that the open just tried (opened: its
    // answer) and fills the state.
    [[nodiscard]] bool MapOpened(bool opened, std::uint64_t length);
    // Reads the open file's first fileSize bytes into readBuffer (small) or largeBuffer;
    // fileSize becomes the count read (less if the file shrank). Failure: false, errno set.
    [[nodiscard]] bool ReadWhole(std::uint64_t& fileSize, bool small);
    [[nodiscard]] bool OpenForWrite(std::u16string_view directory, std::u16string_view fileName,
                                    bool mustBeNew);

    UniqueFd file;
    std::uint64_t position = 0;
    std::uint64_t size = 0;
    std::string fullPath;
    ReleasableBuffer largeBuffer;                // a large file's content while FILE_MAPPED
    std::unique_ptr<std::uint8_t[]> readBuffer;  // a small file's content, kept for reuse
    std::size_t readBufferSize = 0;
    const std::uint8_t* content = nullptr;  // largeBuffer or readBuffer while FILE_MAPPED
    const std::uint8_t* readCursor = nullptr;
    std::uint32_t lastWriteCount = 0;
    OpenedFileFacts openedFacts;  // of the file last opened for reading
    int errorCode = 0;
    OpenMode openMode = FILE_CLOSED;
};

}  // namespace bw
