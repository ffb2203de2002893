#pragma once

#include <cstdint>
#include <string>

#include <sqlite3.h>

namespace bw {

// The tables of a project file. PRAGMA user_version holds the format of the file, PRAGMA
// application_id marks it as a project; a file of a later format than PROJECT_FORMAT is
// refused, one of an earlier format is upgraded in memory when it is opened (and so saved
// in the current format).
//
// setting: one row per setting by name (see setting_table.h).
// item:    one row per item of the tree, depth first in sibling order (see item_table.h).
//
// Format 1 had no redirects: its item table lacks redirect_target, and its state 5 was GONE.
inline constexpr std::int32_t PROJECT_FORMAT = 2;
inline constexpr std::int32_t PROJECT_APPLICATION_ID = 0x42577072;  // "BWpr"
// The longest text a project holds (a name, an address), far beyond what any has; SQLite
// refuses a longer one both ways.
inline constexpr int MAX_PROJECT_TEXT_BYTES = 1 << 20;

// Sets the format marks and creates the tables in an empty database. Failure: false.
[[nodiscard]] bool CreateProjectTables(sqlite3* connection);

// What an opened database is.
enum class ProjectSchema : std::uint8_t {
    CURRENT,      // a project of PROJECT_FORMAT: its tables as this program makes them
    OLDER,        // a project of an earlier format, its tables as that format made them
    NEWER,        // a project of a later format; `format` tells which
    NOT_PROJECT,  // no database, no project mark, or a format no program writes
    DAMAGED,      // a database that cannot be read, or a project whose tables are not those
                  // of its format
};
// Reads the marks and the tables' definitions. `format` is the file's format.
ProjectSchema CheckProjectSchema(sqlite3* connection, std::int32_t& format);

// Brings the tables of a writable project found OLDER, of `format`, to PROJECT_FORMAT in one
// transaction. Failure: false, and the database is as it was.
[[nodiscard]] bool UpgradeProjectTables(sqlite3* connection, std::int32_t format);

}  // namespace bw
