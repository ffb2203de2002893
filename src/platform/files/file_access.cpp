#include "platform/files/file_access.h"

#include <algorithm>
#include <cerrno>

#include "platform/codepage/utf8.h"

namespace bw {

void FileAccess::ResetForOpen() {
    Close();
    position = 0;
    size = 0;
    lastWriteCount = 0;
    errorCode = 0;
    openedFacts = {};
    fullPath.clear();
}

bool FileAccess::CheckFullPath(bool separated) {
    // A NUL unit is the one that becomes a NUL byte, and the length limit counts the bytes
    // beside the separator.
    if (fullPath.find('\0') != std::string::npos) {
        errorCode = EINVAL;
    } else if (fullPath.size() - (separated ? 1 : 0) > MAX_DIRECTORY_AND_NAME_BYTES) {
        errorCode = ENAMETOOLONG;
    }
    if (errorCode != 0) {
        fullPath.clear();
        return false;
    }
    return true;
}

bool FileAccess::SetUpPath(std::u16string_view directory, std::u16string_view fileName) {
    ResetForOpen();
    // Built in place, so the buffer of the last path is reused. The separator goes in even
    // when the directory already ends with one.
    AppendUtf16AsUtf8(directory, fullPath);
    fullPath += '/';
    AppendUtf16AsUtf8(fileName, fullPath);
    return CheckFullPath(true);
}

bool FileAccess::OpenForWrite(std::u16string_view directory, std::u16string_view fileName,
                              bool mustBeNew) {
    if (!SetUpPath(directory, fileName)) {
        return false;
    }
    const bool opened =
        mustBeNew ? CreateExclusiveNew(fullPath, file) : OpenExclusiveEmptied(fullPath, file);
    if (!opened) {
        errorCode = errno;
        return false;
    }
    openMode = FILE_OPEN;
    return true;
}

bool FileAccess::CreateForWrite(std::u16string_view directory, std::u16string_view fileName) {
    return OpenForWrite(directory, fileName, false);
}

bool FileAccess::CreateNewForWrite(std::u16string_view directory, std::u16string_view fileName) {
    return OpenForWrite(directory, fileName, true);
}

bool FileAccess::OpenMapped(std::u16string_view directory, std::u16string_view fileName) {
    if (!SetUpPath(directory, fileName)) {
        return false;
    }
    const bool opened = OpenSharedForRead(fullPath, file, openedFacts);
    return MapOpened(opened, openedFacts.size);
}

bool FileAccess::OpenMappedBeneath(int folderFd, std::string_view relativePath,
                                   std::uint64_t byteLimit) {
    ResetForOpen();
    fullPath.assign(relativePath);
    if (!CheckFullPath(false)) {
        return false;
    }
    const bool opened = OpenSharedForReadBeneath(folderFd, fullPath, file, openedFacts);
    return MapOpened(opened, std::min(openedFacts.size, byteLimit));
}

bool FileAccess::MapOpened(bool opened, std::uint64_t length) {
    if (!opened) {
        errorCode = errno;
        return false;
    }
    // A file that shrinks while it is read gives what it still holds.
    if (length > 0 && !ReadWhole(length, length <= READ_WHOLE_LIMIT)) {
        errorCode = errno;
        largeBuffer.Reset();
        file.Reset();
        return false;
    }
    if (length == 0) {
        errorCode = 0;
        largeBuffer.Reset();
        file.Reset();
        return false;
    }
    size = length;
    content = largeBuffer.Data() != nullptr ? largeBuffer.Data() : readBuffer.get();
    readCursor = content;
    openMode = FILE_MAPPED;
    return true;
}

bool FileAccess::ReadWhole(std::uint64_t& fileSize, bool small) {
    const auto wanted = static_cast<std::size_t>(fileSize);
    std::uint8_t* bytes = nullptr;
    if (small) {
        if (readBufferSize < wanted) {
            readBuffer = std::make_unique_for_overwrite<std::uint8_t[]>(wanted);
            readBufferSize = wanted;
        }
        bytes = readBuffer.get();
    } else {
        if (!largeBuffer.Allocate(wanted)) {
            return false;
        }
        bytes = largeBuffer.Data();
    }
    std::size_t done = 0;
    if (!ReadAllAt(file.Get(), bytes, wanted, 0, done)) {
        return false;
    }
    fileSize = done;
    return true;
}

bool FileAccess::WriteAt(const void* bytes, std::uint32_t count, std::uint64_t offset) {
    if (openMode != FILE_OPEN || offset > size) {
        return false;
    }
    position = offset;
    if (!WriteAllAt(file.Get(), bytes, count, offset)) {
        errorCode = errno;
        lastWriteCount = 0;
        return false;
    }
    errorCode = 0;
    lastWriteCount = count;
    position = offset + count;
    if (position > size) {
        size = position;
    }
    return true;
}

bool FileAccess::Sync() {
    if (openMode != FILE_OPEN) {
        return false;
    }
    if (!SyncToMedium(file.Get())) {
        errorCode = errno;
        return false;
    }
    return true;
}

void FileAccess::Close() {
    if (!file.IsOpen()) {
        return;
    }
    if (openMode == FILE_MAPPED) {
        largeBuffer.Reset();
        content = nullptr;
        readCursor = nullptr;
    } else if (openMode == FILE_OPEN) {
        // Cuts off whatever lies past the largest end written (part of a failed write, or
        // what something else added); when that fails the bytes stay, and closing goes on.
        (void)TruncateAt(file.Get(), size);
    }
    file.Reset();
    openMode = FILE_CLOSED;
}

bool FileAccess::AdvanceCursor(std::uint64_t count) {
    if (openMode != FILE_MAPPED ||
        count > size - static_cast<std::uint64_t>(readCursor - content)) {
        return false;
    }
    readCursor += count;
    return true;
}

void FileAccess::ReleaseViewBefore(std::uint64_t count) {
    if (openMode == FILE_MAPPED && content == largeBuffer.Data()) {
        largeBuffer.Release(static_cast<std::size_t>(std::min(count, size)));
    }
}

}  // namespace bw
