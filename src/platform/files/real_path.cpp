#include "platform/files/real_path.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace bw {

bool ResolveRealPath(const std::string& path, std::string& resolved) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::unique_ptr<char, decltype(&std::free)> answer(::realpath(path.c_str(), nullptr),
                                                             &std::free);
    if (answer == nullptr) {
        return false;
    }
    resolved.assign(answer.get());
    return true;
}

bool IsWithinFolder(std::string_view folder, std::string_view path) {
    if (!path.starts_with(folder)) return false;
    if (path.size() == folder.size()) return true;
    // The root folder "/" already ends with the separator.
    return folder.ends_with('/') || path[folder.size()] == '/';
}

}  // namespace bw
