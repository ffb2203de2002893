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

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string MaskReplyDates(std::string text) {
    static constexpr std::string_view HEADER = "\r\nDate: ";
    for (std::size_t at = text.find(HEADER); at != std::string::npos;
         at = text.find(HEADER, at + HEADER.size())) {
        const std::size_t valueStart = at + HEADER.size();
        const std::size_t valueEnd = text.find("\r\n", valueStart);
        if (valueEnd == std::string::npos) break;
        text.replace(valueStart, valueEnd - valueStart, "*");
    }
    return text;
}

}  // namespace bw::test
