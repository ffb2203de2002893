#include "ui_support/ui_environment.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace bw::test {

std::string OffscreenConfigFile(int width, int height) {
    std::filesystem::path folder = std::filesystem::path(BW_TEST_BINARY_DIR) / "ui_support";
    std::filesystem::create_directories(folder);
    std::filesystem::path file =
        folder / ("offscreen_" + std::to_string(width) + "x" + std::to_string(height) + ".json");
    // Written aside and renamed, so that tests starting in parallel never read half a file.
    std::filesystem::path draft = file;
    draft += "." + std::to_string(getpid()) + ".tmp";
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
    return "offscreen:configfile=" + OffscreenConfigFile(width, height);
}

}  // namespace bw::test
