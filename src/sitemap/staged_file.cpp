#include "sitemap/staged_file.h"

#include <cerrno>
#include <random>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"

namespace bw {
namespace {

// Writes go out in blocks of this size, so memory does not grow with the file.
constexpr std::size_t WRITE_BLOCK = 1 << 20;
constexpr int NAME_ATTEMPTS = 32;

// ".sm" and eight hexadecimal digits.
std::u16string RandomTemporaryName() {
    static std::mt19937 generator{std::random_device{}()};
    std::uint32_t value = generator();
    std::u16string name = u".sm";
    for (int digit = 0; digit < 8; ++digit) {
        name += u"0123456789abcdef"[value & 0xF];
        value >>= 4;
    }
    return name;
}

}  // namespace

bool StagedFile::Create(std::u16string_view folder, bool compress) {
    Discard();
    compressing = compress;
    if (compressing && !deflater.Start()) {
        errorCode = ENOMEM;
        return false;
    }
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        if (file.CreateNewForWrite(folder, RandomTemporaryName())) {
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
        // One left behind, under its random name, is in no later write's way.
        (void)RemoveFile(temporaryPath);
        pending = false;
    }
}

}  // namespace bw
