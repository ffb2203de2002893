#include "ftplocal/local_site_folder.h"

#include <cerrno>

#include "ftplocal/format_system_error.h"
#include "platform/codepage/utf8.h"
#include "platform/files/real_path.h"

namespace bw {
namespace {

constexpr std::u16string_view OUTSIDE_SITE_FOLDER = u"outside the site folder";

// What the detail of a refused page file says about an entry that is not a regular file.
std::u16string_view DescribeNonRegular(FileKind kind) {
    switch (kind) {
        case FileKind::FOLDER:
            return u"a folder, not a regular file";
        case FileKind::NAMED_PIPE:
            return u"a named pipe (FIFO), not a regular file";
        case FileKind::CHARACTER_DEVICE:
            return u"a character device, not a regular file";
        case FileKind::BLOCK_DEVICE:
            return u"a block device, not a regular file";
        case FileKind::SOCKET:
            return u"a socket, not a regular file";
        default:
            return u"not a regular file";
    }
}

// False for a "." or ".." segment of the path below the site folder.
bool HasOnlyPlainNames(std::u16string_view folderPart, std::u16string_view ownName) {
    if (ownName == u"." || ownName == u"..") return false;
    std::size_t start = 0;
    while (start < folderPart.size()) {
        std::size_t end = folderPart.find(u'/', start);
        if (end == std::u16string_view::npos) end = folderPart.size();
        const std::u16string_view segment = folderPart.substr(start, end - start);
        if (segment == u"." || segment == u"..") return false;
        start = end + 1;
    }
    return true;
}

std::u16string Utf16Of(std::string_view bytes) {
    std::u16string text;
    AppendUtf8AsUtf16(bytes, text);
    return text;
}

}  // namespace

bool ResolveSiteFolder(std::u16string_view text, LocalSiteFolder& folder, int& errorCode) {
    LocalSiteFolder resolved;
    resolved.text.assign(text);
    AppendUtf16AsUtf8(text, resolved.path);
    FileStatus status;
    if (text.find(u'\0') != std::u16string_view::npos) {
        errorCode = EINVAL;
        return false;
    }
    if (!ResolveRealPath(resolved.path, resolved.realPath) ||
        !StatusOf(resolved.realPath, status)) {
        errorCode = errno;
        return false;
    }
    if (status.kind != FileKind::FOLDER) {
        errorCode = ENOTDIR;
        return false;
    }
    folder = std::move(resolved);
    return true;
}

std::u16string JoinLocalPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string joined(folder);
    if (joined.empty() || joined.back() != LOCAL_PATH_SEPARATOR) joined += LOCAL_PATH_SEPARATOR;
    joined += name;
    return joined;
}

std::string JoinLocalPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool LocatePageFile(const LocalSiteFolder& site, std::u16string_view folderPart,
                    std::u16string_view ownName, PageFileLocation& location,
                    std::u16string& detail) {
    if (!HasOnlyPlainNames(folderPart, ownName)) {
        detail = OUTSIDE_SITE_FOLDER;
        return false;
    }
    if (folderPart.find(u'\0') != std::u16string_view::npos ||
        ownName.find(u'\0') != std::u16string_view::npos) {
        FormatSystemError(EINVAL, detail);
        return false;
    }
    std::string path = site.path;
    AppendUtf16AsUtf8(folderPart, path);
    std::string nameBytes;
    AppendUtf16AsUtf8(ownName, nameBytes);
    path = JoinLocalPath(path, nameBytes);

    std::string resolved;
    FileStatus status;
    if (!ResolveRealPath(path, resolved) || !StatusOf(resolved, status)) {
        FormatSystemError(errno, detail);
        return false;
    }
    if (!IsWithinFolder(site.realPath, resolved)) {
        detail = OUTSIDE_SITE_FOLDER;
        return false;
    }
    if (status.kind != FileKind::REGULAR_FILE) {
        detail = DescribeNonRegular(status.kind);
        return false;
    }
    const std::size_t slash = resolved.rfind('/');
    location.folder = Utf16Of(std::string_view(resolved).substr(0, slash));
    location.name = Utf16Of(std::string_view(resolved).substr(slash + 1));
    location.status = status;
    return true;
}

}  // namespace bw
