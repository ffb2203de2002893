#include "expected_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace bw::test {

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool MatchesExpectedFile(const std::string& scenario, const std::string& name,
                         const std::string& actual, std::string& why) {
    const std::filesystem::path expected =
        std::filesystem::path(BW_TEST_SOURCE_DIR) / "e2e" / "expected" / scenario / name;
    if (std::filesystem::exists(expected) && ReadWholeFile(expected.string()) == actual) {
        return true;
    }
    const std::filesystem::path written =
        std::filesystem::path(BW_TEST_BINARY_DIR) / "e2e" / "actual" / scenario / name;
    std::filesystem::create_directories(written.parent_path());
    std::ofstream(written, std::ios::binary | std::ios::trunc) << actual;
    why = name + " differs from " + expected.string() + "; the program's is in " + written.string();
    return false;
}

std::string MaskCrawlTimes(std::string text) {
    static constexpr std::string_view BEFORE_TIME = " in the map; ";
    for (std::size_t at = text.find(BEFORE_TIME); at != std::string::npos;
         at = text.find(BEFORE_TIME, at + BEFORE_TIME.size())) {
        const std::size_t timeStart = at + BEFORE_TIME.size();
        const std::size_t timeEnd = std::min(text.find('\r', timeStart), text.size());
        text.replace(timeStart, timeEnd - timeStart, "*");
    }
    return text;
}

std::string MaskFolder(std::string text, const std::string& folder, const std::string& mark) {
    for (std::size_t at = text.find(folder); at != std::string::npos;
         at = text.find(folder, at + mark.size())) {
        text.replace(at, folder.size(), mark);
    }
    return text;
}

std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
    std::string utf16;
    for (const char byte : text) utf16 += {byte, '\0'};
    std::vector<std::string> holding;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string bytes = ReadWholeFile(entry.path().string());
        if (bytes.find(text) != std::string::npos || bytes.find(utf16) != std::string::npos) {
            holding.push_back(entry.path().string());
        }
    }
    return holding;
}

}  // namespace bw::test
