#include "project/project_schema.h"

#include <array>
#include <string_view>

#include "project/sqlite_handles.h"

namespace bw {
namespace {

struct TableDefinition {
    std::string_view name;
    std::string_view sql;  // as SQLite keeps it in sqlite_schema
};

constexpr std::string_view SETTING_TABLE =
    "CREATE TABLE setting(name TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// Integers are packed into few columns, for a small file (see item_table.cpp).
#define BW_ITEM_TABLE_OF_FORMAT_1                                                            \
    "CREATE TABLE item(id INTEGER PRIMARY KEY, depth INTEGER NOT NULL, name TEXT NOT NULL, " \
    "facts INTEGER NOT NULL, map INTEGER NOT NULL, date INTEGER, "                           \
    "inner_links INTEGER NOT NULL, inner_nofollow_links INTEGER NOT NULL, "                  \
    "outer_links INTEGER NOT NULL, outer_nofollow_links INTEGER NOT NULL, "                  \
    "file_time INTEGER NOT NULL, file_size INTEGER NOT NULL, status INTEGER NOT NULL, "      \
    "blocking_rule TEXT, canonical_address TEXT"

// The tables of each format, and the statements that bring a file of that format to the next.
// A format's item table is the one before it as SQLite's ALTER TABLE leaves it, so a file
// upgraded and a file made new hold the same definitions.
struct Format {
    std::array<TableDefinition, 2> tables;
    std::string_view upgrade;  // to the next format; empty for the current one
};
constexpr std::array<Format, PROJECT_FORMAT> FORMATS = {{
    {{{{"setting", SETTING_TABLE}, {"item", BW_ITEM_TABLE_OF_FORMAT_1 ")"}}},
     // GONE was state 5 and is 6, after REDIRECTED (facts bits 2-4).
     "ALTER TABLE item ADD COLUMN redirect_target TEXT; "
     "UPDATE item SET facts = (facts & ~28) | 24 WHERE ((facts >> 2) & 7) = 5; "
     "PRAGMA user_version = 2;"},
    {{{{"setting", SETTING_TABLE}, {"item", BW_ITEM_TABLE_OF_FORMAT_1 ", redirect_target TEXT)"}}},
     ""},
}};
#undef BW_ITEM_TABLE_OF_FORMAT_1

const Format& FormatOf(std::int32_t format) {
    return FORMATS[static_cast<std::size_t>(format - 1)];
}

// The integer a PRAGMA answers; false when it answers none.
bool ReadPragma(sqlite3* connection, const char* sql, std::int32_t& value) {
    SqliteStatement statement;
    if (!Prepare(connection, sql, statement) || sqlite3_step(statement.get()) != SQLITE_ROW)
        return false;
    value = sqlite3_column_int(statement.get(), 0);
    return true;
}

// Each table is defined exactly as the format defines it.
bool HasTablesOf(sqlite3* connection, const Format& format) {
    SqliteStatement statement;
    if (!Prepare(connection, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?1",
                 statement))
        return false;
    for (const TableDefinition& table : format.tables) {
        sqlite3_stmt* query = statement.get();
        (void)sqlite3_reset(query);
        (void)sqlite3_bind_text(query, 1, table.name.data(), static_cast<int>(table.name.size()),
                                SQLITE_STATIC);
        if (sqlite3_step(query) != SQLITE_ROW) return false;
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
        if (sql == nullptr || std::string_view(sql) != table.sql) return false;
    }
    return true;
}

}  // namespace

bool CreateProjectTables(sqlite3* connection) {
    const std::string marks = "PRAGMA application_id = " + std::to_string(PROJECT_APPLICATION_ID) +
                              "; PRAGMA user_version = " + std::to_string(PROJECT_FORMAT) + ";";
    if (!Execute(connection, marks.c_str())) return false;
    for (const TableDefinition& table : FormatOf(PROJECT_FORMAT).tables) {
        if (!Execute(connection, std::string(table.sql).c_str())) return false;
    }
    return true;
}

ProjectSchema CheckProjectSchema(sqlite3* connection, std::int32_t& format) {
    std::int32_t application = 0;
    format = 0;
    if (!ReadPragma(connection, "PRAGMA application_id", application) ||
        !ReadPragma(connection, "PRAGMA user_version", format))
        return sqlite3_errcode(connection) == SQLITE_NOTADB ? ProjectSchema::NOT_PROJECT
                                                            : ProjectSchema::DAMAGED;
    if (application != PROJECT_APPLICATION_ID || format < 1) return ProjectSchema::NOT_PROJECT;
    if (format > PROJECT_FORMAT) return ProjectSchema::NEWER;
    if (!HasTablesOf(connection, FormatOf(format))) return ProjectSchema::DAMAGED;
    return format == PROJECT_FORMAT ? ProjectSchema::CURRENT : ProjectSchema::OLDER;
}

bool UpgradeProjectTables(sqlite3* connection, std::int32_t format) {
    if (format < 1 || format >= PROJECT_FORMAT || !Execute(connection, "BEGIN")) return false;
    for (; format < PROJECT_FORMAT; ++format) {
        if (!Execute(connection, std::string(FormatOf(format).upgrade).c_str())) {
            (void)Execute(connection, "ROLLBACK");
            return false;
        }
    }
    return Execute(connection, "COMMIT");
}

}  // namespace bw
