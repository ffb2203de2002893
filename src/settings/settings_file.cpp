#include "settings/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "platform/codepage/utf8.h"
#include "platform/files/file_operations.h"

namespace bw {
namespace {

// The part of a settings file that is read: room for many exclusion rules of the longest.
constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 20;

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

// The words of the settings file for a rule's action and syntax.
constexpr std::string_view DO_NOT_CRAWL_WORD = "do-not-crawl";
constexpr std::string_view LEAVE_OUT_OF_MAP_WORD = "leave-out-of-map";
constexpr std::string_view PATTERN_WORD = "pattern";
constexpr std::string_view REGEX_WORD = "regex";

void ReadYesNo(std::string_view value, bool& setting) {
    if (value == "yes") setting = true;
    if (value == "no") setting = false;
}

// The word before the first space of text, text left with what follows that space.
std::string_view TakeWord(std::string_view& text) {
    const std::size_t space = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, space);
    text.remove_prefix(std::min(space + 1, text.size()));
    return word;
}

bool HoldsControlCharacter(std::u16string_view text) {
    for (const char16_t c : text) {
        if (c < 0x20 || c == 0x7F) return true;
    }
    return false;
}

// "do-not-crawl pattern /private/**" as a rule; false when it reads as none, or as one whose
// pattern holds a control character, which no rule can use.
bool ReadExclusionRule(std::string_view value, ExclusionRule& rule) {
    const std::string_view action = TakeWord(value);
    const std::string_view syntax = TakeWord(value);
    if (action == DO_NOT_CRAWL_WORD) {
        rule.action = ExclusionRule::Action::DO_NOT_CRAWL;
    } else if (action == LEAVE_OUT_OF_MAP_WORD) {
        rule.action = ExclusionRule::Action::LEAVE_OUT_OF_MAP;
    } else {
        return false;
    }
    if (syntax == PATTERN_WORD) {
        rule.syntax = ExclusionRule::Syntax::PATH_PATTERN;
    } else if (syntax == REGEX_WORD) {
        rule.syntax = ExclusionRule::Syntax::REGULAR_EXPRESSION;
    } else {
        return false;
    }
    rule.pattern.clear();
    AppendUtf8AsUtf16(value, rule.pattern);
    return !rule.pattern.empty() && !HoldsControlCharacter(rule.pattern);
}

void ReadSetting(std::string_view name, std::string_view value, CrawlOptions& options) {
    HttpCrawlSettings& http = options.http;
    if (name == "connections") {
        (void)ReadNumber(value, http.connections);
    } else if (name == "pause_ms") {
        (void)ReadNumber(value, http.pauseMs);
    } else if (name == "verify_certificates") {
        ReadYesNo(value, http.verifyCertificates);
    } else if (name == "obey_robots_txt") {
        ReadYesNo(value, options.pageRules.obeyRobotsTxt);
    } else if (name == "index_file_as_directory") {
        ReadYesNo(value, options.pageRules.indexFileAsDirectory);
    } else if (name == "exclusion_rule") {
        ExclusionRule rule;
        if (ReadExclusionRule(value, rule)) options.pageRules.exclusionRules.push_back(rule);
    }
}

std::string_view YesNo(bool value) { return value ? "yes" : "no"; }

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

std::string SettingsText(const CrawlOptions& options) {
    const HttpCrawlSettings& http = options.http;
    const PageRuleSettings& pages = options.pageRules;
    std::string text = "# Brindlewick's settings, written by the program.\n";
    text += "connections = " + std::to_string(http.connections) + "\n";
    text += "pause_ms = " + std::to_string(http.pauseMs) + "\n";
    (text += "verify_certificates = ") += YesNo(http.verifyCertificates);
    (text += "\nobey_robots_txt = ") += YesNo(pages.obeyRobotsTxt);
    (text += "\nindex_file_as_directory = ") += YesNo(pages.indexFileAsDirectory);
    text += '\n';
    for (const ExclusionRule& rule : pages.exclusionRules) {
        if (rule.pattern.empty() || HoldsControlCharacter(rule.pattern)) continue;
        text += "exclusion_rule = ";
        text += rule.action == ExclusionRule::Action::DO_NOT_CRAWL ? DO_NOT_CRAWL_WORD
                                                                   : LEAVE_OUT_OF_MAP_WORD;
        text += ' ';
        text += rule.syntax == ExclusionRule::Syntax::PATH_PATTERN ? PATTERN_WORD : REGEX_WORD;
        text += ' ';
        AppendUtf16AsUtf8(rule.pattern, text);
        text += '\n';
    }
    return text;
}

CrawlOptions ReadSettingsText(std::string_view text) {
    CrawlOptions options;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string_view::npos) continue;
        ReadSetting(Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)), options);
    }
    options.http = options.http.Clamped();
    return options;
}

CrawlOptions LoadSettings(const std::string& file) {
    UniqueFd descriptor;
    OpenedFileFacts facts;
    if (file.empty() || !OpenSharedForRead(file, descriptor, facts)) return {};
    std::string text(std::min<std::uint64_t>(facts.size, MAX_SETTINGS_BYTES), '\0');
    std::size_t read = 0;
    if (!ReadAllAt(descriptor.Get(), text.data(), text.size(), 0, read)) return {};
    text.resize(read);
    // A line cut by the limit is not read as a shorter value.
    if (facts.size > text.size()) text.resize(text.rfind('\n') + 1);
    return ReadSettingsText(text);
}

bool SaveSettings(const std::string& file, const CrawlOptions& options) {
    if (file.empty()) return false;
    const std::filesystem::path path(file);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) return false;
    const std::string temporary = file + ".new-" + std::to_string(getpid());
    (void)RemoveFile(temporary);
    UniqueFd descriptor;
    if (!CreateExclusiveNew(temporary, descriptor)) return false;
    const std::string text = SettingsText(options);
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
