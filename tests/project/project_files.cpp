#include "project_files.h"

#include <algorithm>
#include <filesystem>

#include <sqlite3.h>

#include "platform/codepage/utf8.h"
#include "platform/files/scratch_folder.h"
#include "reporting/processing_log.h"
#include "sitemap/site_map_writer.h"

namespace bw::test {

std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

std::string Narrow(std::u16string_view text) {
    std::string bytes;
    AppendUtf16AsUtf8(text, bytes);
    return bytes;
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string WrittenMap(SiteTree& tree, const ProjectSettings& settings, const std::string& folder) {
    ProcessingLog log;
    SiteMapContext context(tree, log);
    context.addLastModification = settings.addLastModification;
    context.chooseFolder = [&folder](std::u16string& chosen, std::u16string_view) {
        chosen = Wide(folder);
        return true;
    };
    if (!GenerateSiteMap(context)) return {};
    return ReadFileBytes(folder + "/sitemap.xml");
}

bool EditDatabase(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    const bool done =
        opened && sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    (void)sqlite3_close_v2(connection);
    return done;
}

}  // namespace bw::test
