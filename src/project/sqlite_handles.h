#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <sqlite3.h>

namespace bw {

// Owners of SQLite's handles: a connection is closed, a statement finalised, when its owner
// goes.
struct SqliteConnectionCloser {
    void operator()(sqlite3* connection) const { (void)sqlite3_close_v2(connection); }
};
struct SqliteStatementFinaliser {
    void operator()(sqlite3_stmt* statement) const { (void)sqlite3_finalize(statement); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteConnectionCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteStatementFinaliser>;

// Connections to a database that lives in one block of memory, outside every file, which
// run defensively: no trusted schema, no views, triggers or extensions, and no text or blob
// longer than `maxLength` bytes. Failure: false, the connection closed.
//
// CreateMemoryDatabase: a new, empty database that may grow to `sizeLimit` bytes, whose
// bytes SerializedImage hands out.
[[nodiscard]] bool CreateMemoryDatabase(sqlite3_int64 sizeLimit, int maxLength,
                                        SqliteConnection& connection);
// OpenMemoryImage: the database whose bytes are `image`, read-only; the bytes must stay as
// they are while the connection lives.
[[nodiscard]] bool OpenMemoryImage(std::basic_string_view<unsigned char> image, int maxLength,
                                   SqliteConnection& connection);
// OpenMemoryCopy: a database of its own made from a copy of `image`, which may change (the
// upgrade of an earlier format) while `image` stays as it is.
[[nodiscard]] bool OpenMemoryCopy(std::basic_string_view<unsigned char> image, int maxLength,
                                  SqliteConnection& connection);
// The bytes of a database made by CreateMemoryDatabase, as a file holds them; they stay
// valid until the connection changes or closes. Failure (another kind of database): false.
[[nodiscard]] bool SerializedImage(sqlite3* connection,
                                   std::basic_string_view<unsigned char>& image);

// Runs statements that answer no rows. Failure: false.
[[nodiscard]] bool Execute(sqlite3* connection, const char* sql);
// Prepares one statement. Failure: false, statement empty.
[[nodiscard]] bool Prepare(sqlite3* connection, std::string_view sql, SqliteStatement& statement);
// The text of the connection's last error, as SQLite words it; empty when its last call
// succeeded.
std::u16string ErrorText(sqlite3* connection);

}  // namespace bw
