#include "platform/files/scratch_folder.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace bw::test {

ScratchFolder::ScratchFolder() {
    if (Path().empty() || ::chmod(Path().c_str(), 0777) != 0) {
        throw std::runtime_error("no scratch folder");
    }
}

std::string ScratchFolder::File(const std::string& name) const { return Path() + "/" + name; }

std::string ScratchFolder::MakeFolderOfLength(std::size_t length) const {
    constexpr std::size_t LONGEST_COMPONENT = 200;
    std::string folder = Path();
    while (folder.size() < length) {
        const std::size_t room = length - folder.size() - 1;  // minus the separator
        // Never leave a remainder of zero characters for the last component.
        std::size_t component = room > LONGEST_COMPONENT ? LONGEST_COMPONENT : room;
        if (room > LONGEST_COMPONENT && room - LONGEST_COMPONENT < 2) {
            component = LONGEST_COMPONENT - 2;
        }
        folder += "/" + std::string(component, 'd');
        if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
            throw std::runtime_error("mkdir failed");
        }
    }
    return folder;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

}  // namespace bw::test
