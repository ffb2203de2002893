#include "project/setting_table.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/codepage/utf8.h"
#include "project/project_texts.h"
#include "project/sqlite_handles.h"

namespace bw {
namespace {

constexpr std::string_view ADDRESS = "source.address";
constexpr std::string_view FOLDER = "source.folder";
constexpr std::string_view DOMAIN = "source.domain";
constexpr std::string_view SERVER = "source.server";
constexpr std::string_view USER_NAME = "source.user";

struct TextSetting {
    std::string_view name;
    std::u16string ProjectSource::*field;
};

// The text settings of each kind of source.
constexpr std::array<TextSetting, 1> HTTP_TEXTS = {{{ADDRESS, &ProjectSource::address}}};
constexpr std::array<TextSetting, 2> LOCAL_TEXTS = {
    {{FOLDER, &ProjectSource::folder}, {DOMAIN, &ProjectSource::domain}}};
constexpr std::array<TextSetting, 3> FTP_TEXTS = {{{SERVER, &ProjectSource::server},
                                                   {USER_NAME, &ProjectSource::userName},
                                                   {DOMAIN, &ProjectSource::domain}}};
constexpr std::array<TextSetting, 5> ALL_TEXTS = {{{ADDRESS, &ProjectSource::address},
                                                   {FOLDER, &ProjectSource::folder},
                                                   {DOMAIN, &ProjectSource::domain},
                                                   {SERVER, &ProjectSource::server},
                                                   {USER_NAME, &ProjectSource::userName}}};

std::span<const TextSetting> TextsOf(SourceKind kind) {
    switch (kind) {
        case SourceKind::HTTP:
            return HTTP_TEXTS;
        case SourceKind::LOCAL:
            return LOCAL_TEXTS;
        case SourceKind::FTP:
            return FTP_TEXTS;
    }
    return {};
}

// Every setting the table keeps, while it is read or written.
struct SettingValues {
    ProjectSettings project;
    SiteSettings site;
    // The exclusion rules read so far, by their number (rows come in name order, where
    // "rules.exclusion.10" sorts before "rules.exclusion.2").
    std::vector<std::pair<std::uint32_t, ExclusionRule>> numberedRules{};
};

// The exclusion rules, one text row each: "rules.exclusion.N" (N from 1, in the rules' order)
// holding "<action> <syntax> <pattern>", the action and the syntax as their numbers.
constexpr std::string_view EXCLUSION_RULE_PREFIX = "rules.exclusion.";

std::u16string ExclusionRuleText(const ExclusionRule& rule) {
    std::u16string text;
    text += static_cast<char16_t>(u'0' + static_cast<int>(rule.action));
    text += u' ';
    text += static_cast<char16_t>(u'0' + static_cast<int>(rule.syntax));
    text += u' ';
    return text + rule.pattern;
}

// The rule of a row named EXCLUSION_RULE_PREFIX + number with this text; false when the
// number or the text is not one ExclusionRuleText writes.
bool ReadExclusionRule(std::string_view number, std::u16string_view text, SettingValues& values) {
    std::uint32_t position = 0;
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), position);
    const auto digit = [&text](std::size_t at, int high) {
        return text[at] >= u'0' && text[at] <= u'0' + high;
    };
    if (error != std::errc() || end != number.data() + number.size() || position == 0 ||
        number.front() == '0' || text.size() < 5 ||
        !digit(0, static_cast<int>(ExclusionRule::Action::LEAVE_OUT_OF_MAP)) || text[1] != u' ' ||
        !digit(2, static_cast<int>(ExclusionRule::Syntax::REGULAR_EXPRESSION)) || text[3] != u' ')
        return false;
    values.numberedRules.push_back(
        {position,
         {.pattern = std::u16string(text.substr(4)),
          .syntax = static_cast<ExclusionRule::Syntax>(text[2] - u'0'),
          .action = static_cast<ExclusionRule::Action>(text[0] - u'0')}});
    return true;
}

// An integer setting: its name, its range, and the value it reads and writes.
struct NumberSetting {
    std::string_view name;
    std::int64_t low;
    std::int64_t high;
    std::int64_t (*get)(const SettingValues&);
    void (*set)(SettingValues&, std::int64_t);
};

constexpr std::int64_t Bit(bool value) { return value ? 1 : 0; }

constexpr std::array<NumberSetting, 10> NUMBERS = {{
    {"source.kind", static_cast<int>(SourceKind::HTTP), static_cast<int>(SourceKind::LOCAL),
     [](const SettingValues& v) -> std::int64_t { return static_cast<int>(v.project.source.kind); },
     [](SettingValues& v, std::int64_t n) { v.project.source.kind = static_cast<SourceKind>(n); }},
    {"map.last_modification", 0, 1,
     [](const SettingValues& v) { return Bit(v.project.addLastModification); },
     [](SettingValues& v, std::int64_t n) { v.project.addLastModification = n == 1; }},
    {"http.connections", HttpCrawlSettings::MIN_CONNECTIONS, HttpCrawlSettings::MAX_CONNECTIONS,
     [](const SettingValues& v) -> std::int64_t { return v.project.http.connections; },
     [](SettingValues& v, std::int64_t n) {
         v.project.http.connections = static_cast<std::uint32_t>(n);
     }},
    {"http.pause_ms", 0, HttpCrawlSettings::MAX_PAUSE_MS,
     [](const SettingValues& v) -> std::int64_t { return v.project.http.pauseMs; },
     [](SettingValues& v, std::int64_t n) {
         v.project.http.pauseMs = static_cast<std::uint32_t>(n);
     }},
    {"http.verify_certificates", 0, 1,
     [](const SettingValues& v) { return Bit(v.project.http.verifyCertificates); },
     [](SettingValues& v, std::int64_t n) { v.project.http.verifyCertificates = n == 1; }},
    {"rules.obey_robots_txt", 0, 1,
     [](const SettingValues& v) { return Bit(v.project.pageRules.obeyRobotsTxt); },
     [](SettingValues& v, std::int64_t n) { v.project.pageRules.obeyRobotsTxt = n == 1; }},
    {"rules.index_file_as_directory", 0, 1,
     [](const SettingValues& v) { return Bit(v.project.pageRules.indexFileAsDirectory); },
     [](SettingValues& v, std::int64_t n) { v.project.pageRules.indexFileAsDirectory = n == 1; }},
    {"rules.http_index_file_by_name", 0, 1,
     [](const SettingValues& v) { return Bit(v.project.pageRules.httpIndexFileByName); },
     [](SettingValues& v, std::int64_t n) { v.project.pageRules.httpIndexFileByName = n == 1; }},
    {"site.scheme", static_cast<int>(SiteScheme::HTTP), static_cast<int>(SiteScheme::HTTPS),
     [](const SettingValues& v) -> std::int64_t { return static_cast<int>(v.site.scheme); },
     [](SettingValues& v, std::int64_t n) { v.site.scheme = static_cast<SiteScheme>(n); }},
    {"site.change_frequency", 0, static_cast<int>(ChangeFrequency::NEVER),
     [](const SettingValues& v) -> std::int64_t {
         return static_cast<int>(v.site.changeFrequency);
     },
     [](SettingValues& v, std::int64_t n) {
         v.site.changeFrequency = static_cast<ChangeFrequency>(n);
     }},
}};

class SettingWriter {
  public:
    explicit SettingWriter(sqlite3* connection)
        : prepared(Prepare(connection, "INSERT INTO setting(name, value) VALUES(?, ?)", insert)) {}

    bool Integer(std::string_view name, std::int64_t value) {
        return Bound(name) && sqlite3_bind_int64(insert.get(), 2, value) == SQLITE_OK && Step();
    }
    bool Text(std::string_view name, std::u16string_view value) {
        bytes.clear();
        AppendUtf16AsUtf8(value, bytes);
        return Bound(name) &&
               sqlite3_bind_text(insert.get(), 2, bytes.data(), static_cast<int>(bytes.size()),
                                 SQLITE_STATIC) == SQLITE_OK &&
               Step();
    }

  private:
    bool Bound(std::string_view name) {
        return prepared && sqlite3_reset(insert.get()) == SQLITE_OK &&
               sqlite3_bind_text(insert.get(), 1, name.data(), static_cast<int>(name.size()),
                                 SQLITE_STATIC) == SQLITE_OK;
    }
    bool Step() { return sqlite3_step(insert.get()) == SQLITE_DONE; }

    SqliteStatement insert;
    bool prepared = false;
    std::string bytes;
};

// Stores one row's value; false when it is of the wrong kind or out of range. A name not
// known is passed over.
bool ReadSetting(sqlite3_stmt* row, SettingValues& values) {
    const std::string_view name(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const int type = sqlite3_column_type(row, 1);
    for (const TextSetting& text : ALL_TEXTS) {
        if (name != text.name) continue;
        if (type != SQLITE_TEXT) return false;
        std::u16string& field = values.project.source.*text.field;
        field.clear();
        AppendUtf8AsUtf16({reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                           static_cast<std::size_t>(sqlite3_column_bytes(row, 1))},
                          field);
        return true;
    }
    if (name.starts_with(EXCLUSION_RULE_PREFIX)) {
        if (type != SQLITE_TEXT) return false;
        std::u16string text;
        AppendUtf8AsUtf16({reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                           static_cast<std::size_t>(sqlite3_column_bytes(row, 1))},
                          text);
        return ReadExclusionRule(name.substr(EXCLUSION_RULE_PREFIX.size()), text, values);
    }
    for (const NumberSetting& number : NUMBERS) {
        if (name != number.name) continue;
        const std::int64_t value = sqlite3_column_int64(row, 1);
        if (type != SQLITE_INTEGER || value < number.low || value > number.high) return false;
        number.set(values, value);
        return true;
    }
    return true;
}

}  // namespace

bool WriteSettingTable(sqlite3* connection, const ProjectSettings& settings,
                       const SiteSettings& site) {
    SettingWriter writer(connection);
    const SettingValues values{settings, site};
    for (const NumberSetting& number : NUMBERS) {
        if (!writer.Integer(number.name, number.get(values))) return false;
    }
    const ProjectSource& source = settings.source;
    for (const TextSetting& text : TextsOf(source.kind)) {
        if (!writer.Text(text.name, source.*text.field)) return false;
    }
    const std::vector<ExclusionRule>& rules = settings.pageRules.exclusionRules;
    for (std::size_t at = 0; at < rules.size(); ++at) {
        const std::string name = std::string(EXCLUSION_RULE_PREFIX) + std::to_string(at + 1);
        if (!writer.Text(name, ExclusionRuleText(rules[at]))) return false;
    }
    return true;
}

bool ReadSettingTable(sqlite3* connection, ProjectSettings& settings, SiteSettings& site,
                      std::u16string& problem) {
    SettingValues values;
    settings = ProjectSettings{};
    site = SiteSettings{};
    SqliteStatement statement;
    if (!Prepare(connection, "SELECT name, value FROM setting", statement)) {
        problem = ErrorText(connection);
        return false;
    }
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT ||
            !ReadSetting(statement.get(), values)) {
            problem = UNFIT_SETTING_TEXT;
            return false;
        }
    }
    if (status != SQLITE_DONE) {
        problem = ErrorText(connection);
        return false;
    }
    std::sort(values.numberedRules.begin(), values.numberedRules.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [position, rule] : values.numberedRules)
        values.project.pageRules.exclusionRules.push_back(std::move(rule));
    settings = std::move(values.project);
    site = values.site;
    return true;
}

}  // namespace bw
