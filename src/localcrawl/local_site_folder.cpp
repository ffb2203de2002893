#include "localcrawl/local_site_folder.h"

#include <cerrno>

#include <fcntl.h>

#include "platform/codepage/utf8.h"
#include "platform/files/file_access.h"
#include "platform/files/format_system_error.h"
#include "platform/files/real_path.h"

namespace bw {
namespace {

constexpr std::u16string_view OUTSIDE_SITE_FOLDER = u"Outside the site folder";

// What the detail of a refused page file says about an entry that is not a regular file.
std::u16string_view DescribeNonRegular(FileKind kind) {
    switch (kind) {
        case FileKind::FOLDER:
            return u"A folder, not a regular file";
        case FileKind::NAMED_PIPE:
            return u"A named pipe (FIFO), not a regular file";
        case FileKind::CHARACTER_DEVICE:
            return u"A character device, not a regular file";
        case FileKind::BLOCK_DEVICE:
            return u"A block device, not a regular file";
        case FileKind::SOCKET:
            return u"A socket, not a regular file";
        default:
            return u"Not a regular file";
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

// A link that leads out of the folder by an absolute path may still end inside it: the
// path resolved, relative to the site folder, or false when it ends outside (or nowhere).
bool ResolvedWithinSite(const LocalSiteFolder& site, const std::string& relativePath,
                        std::u16string& resolvedRelative) {
    std::string resolved;
    if (!ResolveRealPath(JoinLocalPath(site.path, relativePath), resolved) ||
        !IsWithinFolder(site.realPath, resolved)) {
        return false;
    }
    if (resolved.size() == site.realPath.size()) {
        resolvedRelative = u".";
        return true;
    }
    const std::size_t start =
        site.realPath.ends_with('/') ? site.realPath.size() : site.realPath.size() + 1;
    resolvedRelative.clear();
    AppendUtf8AsUtf16(std::string_view(resolved).substr(start), resolvedRelative);
    return true;
}

// The detail of a page file that did not open.
void DescribeFailure(const LocalSiteFolder& site, const std::string& relativePath, int code,
                     std::u16string& detail) {
    FileStatus status;
    if (code == EINVAL && StatusAt(site.descriptor.Get(), relativePath, true, status) &&
        status.kind != FileKind::REGULAR_FILE) {
        detail = DescribeNonRegular(status.kind);
        return;
    }
    // An empty file opens but has nothing to map, and the system reports no error.
    if (code == 0) {
        detail = u"The file is empty";
        return;
    }
    FormatSystemError(code, detail);
}

}  // namespace

bool ResolveSiteFolder(std::u16string_view text, LocalSiteFolder& folder, int& errorCode) {
    if (text.find(u'\0') != std::u16string_view::npos) {
        errorCode = EINVAL;
        return false;
    }
    LocalSiteFolder resolved;
    resolved.text.assign(text);
    AppendUtf16AsUtf8(text, resolved.path);
    if (resolved.path.empty()) {
        errorCode = ENOENT;
        return false;
    }
    resolved.descriptor.Reset(::open(resolved.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!resolved.descriptor.IsOpen() || !ResolveRealPath(resolved.path, resolved.realPath)) {
        errorCode = errno;
        return false;
    }
    folder = std::move(resolved);
    return true;
}

std::u16string JoinLocalPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string joined(folder);
    AppendLocalName(joined, name);
    return joined;
}

void AppendLocalName(std::u16string& path, std::u16string_view name) {
    if (path.empty() || path.back() != LOCAL_PATH_SEPARATOR) path += LOCAL_PATH_SEPARATOR;
    path += name;
}

std::string JoinLocalPath(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

bool OpenPageFile(const LocalSiteFolder& site, std::u16string_view folderPart,
                  std::u16string_view ownName, FileAccess& file, std::u16string& detail) {
    if (!HasOnlyPlainNames(folderPart, ownName)) {
        detail = OUTSIDE_SITE_FOLDER;
        return false;
    }
    if (folderPart.find(u'\0') != std::u16string_view::npos ||
        ownName.find(u'\0') != std::u16string_view::npos) {
        FormatSystemError(EINVAL, detail);
        return false;
    }
    // The open builds the UTF-8 relative path once, in the file's own buffer; every later
    // step reads it from there.
    const std::u16string_view folder =
        folderPart.starts_with(u'/') ? folderPart.substr(1) : folderPart;
    bool opened = file.OpenMappedBeneath(site.descriptor.Get(), folder, ownName);
    if (!opened && file.ErrorCode() == EXDEV) {
        std::u16string resolvedRelative;
        if (!ResolvedWithinSite(site, file.FullPath(), resolvedRelative)) {
            detail = OUTSIDE_SITE_FOLDER;
            return false;
        }
        opened = file.OpenMappedBeneath(site.descriptor.Get(), resolvedRelative);
    }
    if (opened) return true;
    DescribeFailure(site, file.FullPath(), file.ErrorCode(), detail);
    return false;
}

}  // namespace bw
