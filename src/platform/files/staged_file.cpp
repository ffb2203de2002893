#include "platform/files/staged_file.h"

#include <cerrno>
#include <random>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "platform/files/folder_listing.h"

namespace bw {
namespace {

// Writes go out in blocks of this size, so memory does not grow with the file.
constexpr std::size_t WRITE_BLOCK = 1 << 20;
constexpr int NAME_ATTEMPTS = 32;
constexpr std::string_view NAME_LETTERS =
    "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::u16string RandomTemporaryName(std::u16string_view prefix) {
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, NAME_LETTERS.size() - 1);
    std::u16string name(prefix);
    for (std::size_t at = 0; at < StagedFile::TEMPORARY_SUFFIX_LENGTH; ++at) {
        name += static_cast<char16_t>(NAME_LETTERS[letter(generator)]);
    }
    return name;
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + StagedFile::TEMPORARY_SUFFIX_LENGTH ||
        !name.starts_with(prefix)) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(NAME_LETTERS) == std::string_view::npos;
}

}  // namespace

bool StagedFile::Create(std::u16string_view folder, std::u16string_view temporaryPrefix,
                        bool compress) {
    Discard();
    compressing = compress;
    if (compressing && !deflater.Start()) {
        errorCode = ENOMEM;
        return false;
    }
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (file.CreateNewForWrite(folder, RandomTemporaryName(temporaryPrefix))) {
            temporaryPath = file.FullPath();
            folderBytes.clear();
            AppendUtf16AsUtf8(folder, folderBytes);
            buffer.clear();
            written = 0;
            errorCode = 0;
            pending = true;
            return true;
        }
        errorCode = file.ErrorCode();
        if (errorCode != EEXIST) {
            break;
        }
    }
    return false;
}

bool StagedFile::Append(std::string_view bytes) {
    if (!compressing) {
        buffer += bytes;
    } else if (!deflater.Add(bytes, buffer)) {
        errorCode = ENOMEM;
        return false;
    }
    return buffer.size() < WRITE_BLOCK || Flush();
}

bool StagedFile::Flush() {
    if (buffer.empty()) {
        return true;
    }
    if (!file.WriteAt(buffer.data(), static_cast<std::uint32_t>(buffer.size()), written)) {
        errorCode = file.ErrorCode();
        return false;
    }
    written += buffer.size();
    buffer.clear();
    return true;
}

bool StagedFile::Finish() {
    if (compressing && !deflater.Finish(buffer)) {
        errorCode = ENOMEM;
        return false;
    }
    if (!Flush()) {
        return false;
    }
    if (!file.Sync()) {
        errorCode = file.ErrorCode();
        return false;
    }
    file.Close();
    return true;
}

bool StagedFile::Commit(std::u16string_view finalName) {
    std::string finalPath = folderBytes;
    finalPath += '/';
    AppendUtf16AsUtf8(finalName, finalPath);
    if (!pending || !ReplaceFile(temporaryPath, finalPath)) {
        errorCode = pending ? errno : EINVAL;
        return false;
    }
    pending = false;
    return true;
}

void StagedFile::Discard() {
    file.Close();
    if (pending) {
        // One left behind, under its random name, is in no later write's way, and the next
        // write to the folder removes it.
        (void)RemoveFile(temporaryPath);
        pending = false;
    }
}

void RemoveAbandonedStagedFiles(std::u16string_view folder, std::u16string_view temporaryPrefix) {
    std::string folderPath;
    AppendUtf16AsUtf8(folder, folderPath);
    std::string prefix;
    AppendUtf16AsUtf8(temporaryPrefix, prefix);
    FolderListing listing;
    if (!listing.Open(folderPath)) {
        return;
    }
    std::string name;
    FileKind kind = FileKind::OTHER;
    while (listing.Next(name, kind)) {
        if (IsTemporaryName(name, prefix)) {
            // One that stays (held by a live write) is in no other write's way.
            (void)RemoveUnheldFile(folderPath + '/' + name);
        }
    }
}

}  // namespace bw
