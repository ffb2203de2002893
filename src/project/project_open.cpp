#include <cerrno>
#include <memory>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "project/item_table.h"
#include "project/project_file.h"
#include "project/project_schema.h"
#include "project/project_texts.h"
#include "project/setting_table.h"
#include "project/sqlite_handles.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// Reads the whole regular file at path (not through a link) into bytes. Failure: false,
// errorCode says why.
bool ReadWholeFile(std::u16string_view path, std::unique_ptr<std::uint8_t[]>& bytes,
                   std::size_t& size, int& errorCode) {
    std::string pathBytes;
    AppendUtf16AsUtf8(path, pathBytes);
    UniqueFd file;
    OpenedFileFacts facts;
    if (pathBytes.find('\0') != std::string::npos) {
        errorCode = EINVAL;
        return false;
    }
    if (!OpenSharedForRead(pathBytes, file, facts)) {
        errorCode = errno;
        return false;
    }
    if (facts.size > MAX_PROJECT_BYTES) {
        errorCode = EFBIG;
        return false;
    }
    bytes = std::make_unique_for_overwrite<std::uint8_t[]>(facts.size);
    if (!ReadAllAt(file.Get(), bytes.get(), facts.size, 0, size)) {
        errorCode = errno;
        return false;
    }
    return true;
}

}  // namespace

bool ReadProjectImage(std::span<const std::uint8_t> image, ProjectSettings& settings,
                      SiteTree& tree, std::u16string& reason) {
    settings = ProjectSettings{};
    (void)tree.Reset();
    if (image.size() > MAX_PROJECT_BYTES) {
        reason = SystemReasonText(EFBIG);
        return false;
    }
    SqliteConnection database;
    if (!OpenMemoryImage({image.data(), image.size()}, MAX_PROJECT_TEXT_BYTES, database)) {
        reason = WithDetail(NOT_PROJECT_TEXT, database ? ErrorText(database.get()) : u"");
        return false;
    }
    sqlite3* connection = database.get();
    std::int32_t format = 0;
    switch (CheckProjectSchema(connection, format)) {
        case ProjectSchema::CURRENT:
            break;
        case ProjectSchema::NEWER:
            reason = NewerFormatText(format, PROJECT_FORMAT);
            return false;
        case ProjectSchema::NOT_PROJECT:
            reason = WithDetail(NOT_PROJECT_TEXT, ErrorText(connection));
            return false;
        case ProjectSchema::DAMAGED:
            reason = WithDetail(DAMAGED_TEXT, ErrorText(connection));
            return false;
    }
    ChangeFrequency siteChangeFrequency = ChangeFrequency::WEEKLY;
    std::u16string detail;
    if (!ReadSettingTable(connection, settings, siteChangeFrequency, detail) ||
        !ReadItemTable(connection, tree, detail)) {
        settings = ProjectSettings{};
        reason = WithDetail(DAMAGED_TEXT, detail);
        return false;
    }
    tree.SetSiteChangeFrequency(siteChangeFrequency);
    return true;
}

bool OpenProject(std::u16string_view path, ProjectSettings& settings, SiteTree& tree,
                 std::u16string& problem) {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size = 0;
    int errorCode = 0;
    std::u16string reason;
    if (!ReadWholeFile(path, bytes, size, errorCode)) {
        settings = ProjectSettings{};
        (void)tree.Reset();
        reason = SystemReasonText(errorCode);
    } else if (ReadProjectImage({bytes.get(), size}, settings, tree, reason)) {
        return true;
    }
    problem = OpenFailedText(path, reason);
    return false;
}

}  // namespace bw
