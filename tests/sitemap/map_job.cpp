#include "map_job.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/scratch_folder.h"
#include "tree_builder.h"

namespace bw::test {

MapJob::MapJob(const std::string& folder, int pages, std::uint32_t maxUrls) {
    TreeBuilder build(tree);
    for (int number = 1; number <= pages; ++number) {
        const std::string name = "page" + std::to_string(number) + ".html";
        build.Page(build.Site(), std::u16string(name.begin(), name.end()));
    }
    context.limits.maxUrls = maxUrls;
    context.chooseFolder = [folder](std::u16string& chosen, std::u16string_view) {
        chosen.assign(folder.begin(), folder.end());
        return true;
    };
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : FolderNames(folder)) {
        files[name] = ReadFileBytes(folder + "/" + name);
    }
    return files;
}

}  // namespace bw::test
