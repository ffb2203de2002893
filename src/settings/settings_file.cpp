#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/files/file_operations.h"

namespace bw {
namespace {

constexpr std::size_t MAX_SETTINGS_BYTES = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
}

bool ReadNumber(std::string_view text, std::uint32_t& value) {
    std::uint32_t read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = read;
    return true;
}

void ReadSetting(std::string_view name, std::string_view value, HttpCrawlSettings& settings) {
    if (name == "connections") {
        (void)ReadNumber(value, settings.connections);
    } else if (name == "pause_ms") {
        (void)ReadNumber(value, settings.pauseMs);
    } else if (name == "verify_certificates") {
        if (value == "yes") settings.verifyCertificates = true;
        if (value == "no") settings.verifyCertificates = false;
    }
}

}  // namespace

std::string UserSettingsFile() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (home != nullptr && home[0] == '/') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return (folder / "brindlewick" / "settings.conf").string();
}

std::string SettingsText(const HttpCrawlSettings& settings) {
    return "# Brindlewick's settings, written by the program.\n"
           "connections = " +
           std::to_string(settings.connections) +
           "\n"
           "pause_ms = " +
           std::to_string(settings.pauseMs) +
           "\n"
           "verify_certificates = " +
           (settings.verifyCertificates ? "yes" : "no") + "\n";
}

HttpCrawlSettings ReadSettingsText(std::string_view text) {
    HttpCrawlSettings settings;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos) continue;
        ReadSetting(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), settings);
    }
    return settings.Clamped();
}

HttpCrawlSettings LoadSettings(const std::string& file) {
    UniqueFd descriptor;
    OpenedFileFacts facts;
    if (file.empty() || !OpenSharedForRead(file, descriptor, facts)) return {};
    std::string text(std::min<std::uint64_t>(facts.size, MAX_SETTINGS_BYTES), '\0');
    std::size_t read = 0;
    if (!ReadAllAt(descriptor.Get(), text.data(), text.size(), 0, read)) return {};
    text.resize(read);
    return ReadSettingsText(text);
}

bool SaveSettings(const std::string& file, const HttpCrawlSettings& settings) {
    if (file.empty()) return false;
    const std::filesystem::path path(file);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return false;
    const std::string temporary = file + ".new-" + std::to_string(getpid());
    (void)RemoveFile(temporary);
    UniqueFd descriptor;
    if (!CreateExclusiveNew(temporary, descriptor)) return false;
    const std::string text = SettingsText(settings);
    const bool written =
        WriteAllAt(descriptor.Get(), text.data(), text.size(), 0) && SyncToMedium(descriptor.Get());
    descriptor.Reset();
    if (!written || !ReplaceFile(temporary, file)) {
        (void)RemoveFile(temporary);
        return false;
    }
    return true;
}

}  // namespace bw
