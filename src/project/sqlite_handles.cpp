#include "project/sqlite_handles.h"

#include <cstring>

#include "platform/codepage/utf8.h"

namespace bw {
namespace {

bool Configure(sqlite3* connection, int option, int value) {
    return sqlite3_db_config(connection, option, value, nullptr) == SQLITE_OK;
}

// An empty connection to an in-memory database, configured defensively.
bool OpenDefensive(int maxLength, SqliteConnection& connection) {
    sqlite3* opened = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int status = sqlite3_open_v2(":memory:", &opened, flags, nullptr);
    connection.reset(opened);
    if (status != SQLITE_OK) return false;
    (void)sqlite3_limit(opened, SQLITE_LIMIT_LENGTH, maxLength);
    return Configure(opened, SQLITE_DBCONFIG_DEFENSIVE, 1) &&
           Configure(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0) &&
           Configure(opened, SQLITE_DBCONFIG_ENABLE_VIEW, 0) &&
           Configure(opened, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0) &&
           Configure(opened, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0);
}

}  // namespace

bool CreateMemoryDatabase(sqlite3_int64 sizeLimit, int maxLength, SqliteConnection& connection) {
    // Made a database of one growing block, so that its bytes can be handed out uncopied.
    if (!OpenDefensive(maxLength, connection) ||
        sqlite3_deserialize(connection.get(), "main", nullptr, 0, 0,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
            SQLITE_OK ||
        sqlite3_file_control(connection.get(), "main", SQLITE_FCNTL_SIZE_LIMIT, &sizeLimit) !=
            SQLITE_OK) {
        connection.reset();
        return false;
    }
    return true;
}

bool OpenMemoryImage(std::basic_string_view<unsigned char> image, int maxLength,
                     SqliteConnection& connection) {
    // Read-only, SQLite never writes the bytes, so they may stay the caller's.
    auto* bytes = const_cast<unsigned char*>(image.data());
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (!OpenDefensive(maxLength, connection) ||
        sqlite3_deserialize(connection.get(), "main", bytes, size, size,
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        connection.reset();
        return false;
    }
    return true;
}

bool OpenMemoryCopy(std::basic_string_view<unsigned char> image, int maxLength,
                    SqliteConnection& connection) {
    const auto size = static_cast<sqlite3_int64>(image.size());
    if (!OpenDefensive(maxLength, connection)) return false;
    // SQLite owns the copy from here on, and frees it with the connection.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size)));
    if (copy == nullptr) {
        connection.reset();
        return false;
    }
    std::memcpy(copy, image.data(), image.size());
    if (sqlite3_deserialize(connection.get(), "main", copy, size, size,
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
        SQLITE_OK) {
        connection.reset();
        return false;
    }
    return true;
}

bool SerializedImage(sqlite3* connection, std::basic_string_view<unsigned char>& image) {
    sqlite3_int64 size = 0;
    const unsigned char* bytes =
        sqlite3_serialize(connection, "main", &size, SQLITE_SERIALIZE_NOCOPY);
    if (bytes == nullptr) return false;
    image = {bytes, static_cast<std::size_t>(size)};
    return true;
}

bool Execute(sqlite3* connection, const char* sql) {
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Prepare(sqlite3* connection, std::string_view sql, SqliteStatement& statement) {
    sqlite3_stmt* prepared = nullptr;
    const int status = sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()),
                                          &prepared, nullptr);
    statement.reset(prepared);
    return status == SQLITE_OK && prepared != nullptr;
}

std::u16string ErrorText(sqlite3* connection) {
    std::u16string text;
    const int status = sqlite3_errcode(connection);
    if (status == SQLITE_OK || status == SQLITE_ROW || status == SQLITE_DONE) return text;
    AppendUtf8AsUtf16(sqlite3_errmsg(connection), text);
    return text;
}

}  // namespace bw
