#include <cerrno>

#include "platform/files/held_file_size_signal.h"
#include "platform/files/staged_file.h"
#include "project/item_table.h"
#include "project/project_file.h"
#include "project/project_schema.h"
#include "project/project_texts.h"
#include "project/setting_table.h"
#include "project/sqlite_handles.h"
#include "sitetree/site_tree.h"

namespace bw {
namespace {

// The file is written in slices of this size, so the staged file's buffer stays small.
constexpr std::size_t WRITE_SLICE = 1 << 20;
constexpr std::u16string_view NO_TREE_TEXT = u"there is no site to save";

// Makes the whole database in memory. Nothing is journalled or synced: a failure drops the
// database, and only the finished bytes reach the disk, through the staged file.
bool BuildImage(const ProjectSettings& settings, const SiteTree& tree, SqliteConnection& database,
                std::u16string& reason) {
    if (!CreateMemoryDatabase(static_cast<sqlite3_int64>(MAX_PROJECT_BYTES), MAX_PROJECT_TEXT_BYTES,
                              database)) {
        reason = SystemReasonText(ENOMEM);
        return false;
    }
    sqlite3* connection = database.get();
    if (!Execute(connection, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN") ||
        !CreateProjectTables(connection) ||
        !WriteSettingTable(connection, settings, {tree.siteScheme(), tree.siteChangeFrequency()}) ||
        !WriteItemTable(connection, tree) || !Execute(connection, "COMMIT")) {
        reason = ErrorText(connection);
        return false;
    }
    return true;
}

// Writes the bytes under a temporary name in folder and renames them to name.
bool WriteStaged(std::u16string_view folder, std::u16string_view name,
                 std::basic_string_view<unsigned char> image, int& errorCode) {
    const HeldFileSizeSignal fileSizeLimitFails;
    RemoveAbandonedStagedFiles(folder, PROJECT_TEMPORARY_PREFIX);
    StagedFile file;
    bool written = file.Create(folder, PROJECT_TEMPORARY_PREFIX);
    for (std::size_t at = 0; written && at < image.size(); at += WRITE_SLICE) {
        const std::basic_string_view<unsigned char> slice = image.substr(at, WRITE_SLICE);
        written = file.Append({reinterpret_cast<const char*>(slice.data()), slice.size()});
    }
    written = written && file.Finish() && file.Commit(name);
    errorCode = file.ErrorCode();
    return written;
}

}  // namespace

bool SaveProject(std::u16string_view path, const ProjectSettings& settings, const SiteTree& tree,
                 std::u16string& problem) {
    const std::size_t slash = path.rfind(u'/');
    const std::u16string_view name =
        slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::u16string_view folder = slash == std::u16string_view::npos ? u"."
                                       : slash == 0                       ? u"/"
                                                                          : path.substr(0, slash);
    if (name.empty() || path.find(u'\0') != std::u16string_view::npos) {
        problem = SaveFailedText(path, SystemReasonText(EINVAL));
        return false;
    }
    if (tree.root() == 0) {
        problem = SaveFailedText(path, NO_TREE_TEXT);
        return false;
    }
    SqliteConnection database;
    std::basic_string_view<unsigned char> image;
    std::u16string reason;
    if (!BuildImage(settings, tree, database, reason) || !SerializedImage(database.get(), image)) {
        problem = SaveFailedText(path, reason);
        return false;
    }
    int errorCode = 0;
    if (!WriteStaged(folder, name, image, errorCode)) {
        problem = SaveFailedText(path, SystemReasonText(errorCode));
        return false;
    }
    return true;
}

}  // namespace bw
