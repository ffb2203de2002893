#include "ui_support/ui_environment.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

namespace bw::test {

std::string OffscreenConfigFile(int width, int height) {
    std::filesystem::path folder = std::filesystem::path(BW_TEST_BINARY_DIR) / "ui_support";
    std::filesystem::create_directories(folder);
    std::ostringstream name;
    name << "offscreen_" << width << "x" << height << ".json";
    std::filesystem::path file = folder / name.str();
    // Written aside and renamed, so that tests starting in parallel never read half a file.
    std::filesystem::path draft = file;
    std::ostringstream suffix;
    suffix << "." << getpid() << ".tmp";
    draft += suffix.str();
    {
        std::ofstream out(draft, std::ios::trunc);
        out << "{\n"
               "  \"synchronousWindowSystemEvents\": true,\n"
               "  \"windowFrameMargins\": false,\n"
               "  \"screens\": [ { \"name\": \"screen0\", \"x\": 0, \"y\": 0, \"width\": "
            << width << ", \"height\": " << height
            << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ]\n"
               "}\n";
    }
    std::error_code error;
    std::filesystem::rename(draft, file, error);
    return file.string();
}

std::string OffscreenPlatform(int width, int height) {
    std::ostringstream platform;
    platform << "offscreen:configfile=" << OffscreenConfigFile(width, height);
    return platform.str();
}

ScopedSettingsFolder::ScopedSettingsFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bw-settings-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    folder = pattern;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

ScopedSettingsFolder::~ScopedSettingsFolder() {
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

}  // namespace bw::test
