#include <cerrno>
#include <memory>
#include <utility>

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

// What the database opened on image is. A project of an earlier format is upgraded in a
// copy of its own (the bytes read stay as the file holds them), which database then holds,
// and is CURRENT when that succeeds.
ProjectSchema CheckAndUpgrade(std::span<const std::uint8_t> image, SqliteConnection& database,
                              std::int32_t& format) {
    const ProjectSchema schema = CheckProjectSchema(database.get(), format);
    if (schema != ProjectSchema::OLDER) return schema;
    SqliteConnection upgraded;
    if (!OpenMemoryCopy({image.data(), image.size()}, MAX_PROJECT_TEXT_BYTES, upgraded))
        return ProjectSchema::DAMAGED;
    database = std::move(upgraded);
    return UpgradeProjectTables(database.get(), format) ? CheckProjectSchema(database.get(), format)
                                                        : ProjectSchema::DAMAGED;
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
    std::int32_t format = 0;
    const ProjectSchema schema = CheckAndUpgrade(image, database, format);
    sqlite3* connection = database.get();
    switch (schema) {
        case ProjectSchema::CURRENT:
            break;
        case ProjectSchema::NEWER:
            reason = NewerFormatText(format, PROJECT_FORMAT);
            return false;
        case ProjectSchema::NOT_PROJECT:
            reason = WithDetail(NOT_PROJECT_TEXT, ErrorText(connection));
            return false;
        case ProjectSchema::OLDER:
        case ProjectSchema::DAMAGED:
            reason = WithDetail(DAMAGED_TEXT, ErrorText(connection));
            return false;
    }
    SiteSettings site;
    std::u16string detail;
    if (!ReadSettingTable(connection, settings, site, detail) ||
        !ReadItemTable(connection, tree, detail)) {
        settings = ProjectSettings{};
        reason = WithDetail(DAMAGED_TEXT, detail);
        return false;
    }
    tree.SetSiteChangeFrequency(site.changeFrequency);
    tree.SetSiteScheme(site.scheme);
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
