#include "servers/temp_dir.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <stdlib.h>

namespace bw::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/brindlewick-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) != nullptr) {
        path = buffer.data();
    }
}

TempDir::~TempDir() {
    if (!path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

bool TempDir::WriteFile(const std::string& relativePath, const std::string& bytes) const {
    if (path.empty()) {
        return false;
    }
    const std::filesystem::path target = std::filesystem::path(path) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) {
        return false;
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace bw::test
