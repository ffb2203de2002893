#include "project/setting_table.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/codepage/utf8.h"
#include "project/project_texts.h"
#include "project/sqlite_handles.h"

namespace bw {
namespace {

constexpr std::string_view SOURCE_KIND = "source.kind";
constexpr std::string_view ADDRESS = "source.address";
constexpr std::string_view FOLDER = "source.folder";
constexpr std::string_view DOMAIN = "source.domain";
constexpr std::string_view SERVER = "source.server";
constexpr std::string_view USER_NAME = "source.user";
constexpr std::string_view LAST_MODIFICATION = "map.last_modification";
constexpr std::string_view SITE_CHANGE_FREQUENCY = "site.change_frequency";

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

bool InRange(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value >= low && value <= high;
}

// Stores one row's value; false when it is of the wrong kind or out of range. A name not
// known is passed over.
bool ReadSetting(sqlite3_stmt* row, ProjectSettings& settings, ChangeFrequency& site) {
    const std::string_view name(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                                static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    const int type = sqlite3_column_type(row, 1);
    const std::int64_t number = sqlite3_column_int64(row, 1);
    for (const TextSetting& text : ALL_TEXTS) {
        if (name != text.name) continue;
        if (type != SQLITE_TEXT) return false;
        std::u16string& field = settings.source.*text.field;
        field.clear();
        AppendUtf8AsUtf16({reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                           static_cast<std::size_t>(sqlite3_column_bytes(row, 1))},
                          field);
        return true;
    }
    if (name == SOURCE_KIND) {
        if (type != SQLITE_INTEGER || !InRange(number, static_cast<int>(SourceKind::HTTP),
                                               static_cast<int>(SourceKind::LOCAL)))
            return false;
        settings.source.kind = static_cast<SourceKind>(number);
    } else if (name == LAST_MODIFICATION) {
        if (type != SQLITE_INTEGER || !InRange(number, 0, 1)) return false;
        settings.addLastModification = number == 1;
    } else if (name == SITE_CHANGE_FREQUENCY) {
        if (type != SQLITE_INTEGER || !InRange(number, 0, static_cast<int>(ChangeFrequency::NEVER)))
            return false;
        site = static_cast<ChangeFrequency>(number);
    }
    return true;
}

}  // namespace

bool WriteSettingTable(sqlite3* connection, const ProjectSettings& settings,
                       ChangeFrequency siteChangeFrequency) {
    SettingWriter writer(connection);
    const ProjectSource& source = settings.source;
    if (!writer.Integer(SOURCE_KIND, static_cast<int>(source.kind))) return false;
    for (const TextSetting& text : TextsOf(source.kind)) {
        if (!writer.Text(text.name, source.*text.field)) return false;
    }
    return writer.Integer(LAST_MODIFICATION, settings.addLastModification ? 1 : 0) &&
           writer.Integer(SITE_CHANGE_FREQUENCY, static_cast<int>(siteChangeFrequency));
}

bool ReadSettingTable(sqlite3* connection, ProjectSettings& settings,
                      ChangeFrequency& siteChangeFrequency, std::u16string& problem) {
    settings = ProjectSettings{};
    siteChangeFrequency = ChangeFrequency::WEEKLY;
    SqliteStatement statement;
    if (!Prepare(connection, "SELECT name, value FROM setting", statement)) {
        problem = ErrorText(connection);
        return false;
    }
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT ||
            !ReadSetting(statement.get(), settings, siteChangeFrequency)) {
            problem = UNFIT_SETTING_TEXT;
            return false;
        }
    }
    if (status != SQLITE_DONE) {
        problem = ErrorText(connection);
        return false;
    }
    return true;
}

}  // namespace bw
