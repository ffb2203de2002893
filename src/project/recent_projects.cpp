#include "project/recent_projects.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"
#include "platform/files/staged_file.h"

namespace bw {
namespace {

constexpr std::u16string_view TEMPORARY_PREFIX = u".recent-projects.tmp-";
constexpr std::size_t MAX_FILE_BYTES =
    RecentProjects::MAX_ENTRIES * (RecentProjects::MAX_PATH_BYTES + 1);

// An absolute folder from the environment variable, or empty.
std::string AbsoluteFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

}  // namespace

void RecentProjects::Load(std::u16string_view file) {
    entries_.clear();
    std::string path;
    AppendUtf16AsUtf8(file, path);
    UniqueFd opened;
    OpenedFileFacts facts;
    if (!OpenSharedForRead(path, opened, facts)) return;
    std::string bytes(std::min<std::uint64_t>(facts.size, MAX_FILE_BYTES), '\0');
    std::size_t read = 0;
    if (!ReadAllAt(opened.Get(), bytes.data(), bytes.size(), 0, read)) return;
    bytes.resize(read);
    std::u16string entry;
    for (std::size_t start = 0; start < bytes.size() && entries_.size() < MAX_ENTRIES;) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + start, end - start);
        start = end + 1;
        if (line.empty() || line.size() > MAX_PATH_BYTES || line.find('\0') != std::string::npos)
            continue;
        entry.clear();
        AppendUtf8AsUtf16(line, entry);
        if (std::find(entries_.begin(), entries_.end(), entry) == entries_.end())
            entries_.push_back(entry);
    }
}

void RecentProjects::Add(std::u16string_view path) {
    std::erase(entries_, path);
    entries_.insert(entries_.begin(), std::u16string(path));
    if (entries_.size() > MAX_ENTRIES) entries_.resize(MAX_ENTRIES);
}

bool RecentProjects::Save(std::u16string_view file) const {
    const std::size_t slash = file.rfind(u'/');
    if (slash == std::u16string_view::npos || slash + 1 == file.size()) return false;
    const std::u16string_view folder = file.substr(0, slash);
    std::string folderBytes;
    AppendUtf16AsUtf8(folder, folderBytes);
    std::error_code error;
    std::filesystem::create_directories(folderBytes, error);
    if (error) return false;
    std::string text;
    for (const std::u16string& entry : entries_) {
        AppendUtf16AsUtf8(entry, text);
        text += '\n';
    }
    RemoveAbandonedStagedFiles(folder, TEMPORARY_PREFIX);
    StagedFile staged;
    return staged.Create(folder, TEMPORARY_PREFIX) && staged.Append(text) && staged.Finish() &&
           staged.Commit(file.substr(slash + 1));
}

std::u16string RecentProjectsFile() {
    std::string folder = AbsoluteFolder("XDG_CONFIG_HOME");
    if (folder.empty()) {
        folder = AbsoluteFolder("HOME");
        if (folder.empty()) return {};
        folder += "/.config";
    }
    std::u16string file;
    AppendUtf8AsUtf16(folder + "/brindlewick/recent-projects", file);
    return file;
}

}  // namespace bw
