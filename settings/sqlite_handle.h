#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>

namespace tervona::settings {

// SQLite handles, released on every way out of the code that opened them.
struct SqliteClose {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// Null when the statement does not compile.
inline SqliteStatement prepareStatement(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr);
    return SqliteStatement(statement);
}

// Whether the file has the table `name` (tables added by later versions are
// missing in older files); false when that cannot be read.
inline bool tableExists(sqlite3* db, const char* name, bool& exists) {
    const SqliteStatement statement = prepareStatement(db, "SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1");
    if (!statement || sqlite3_bind_text(statement.get(), 1, name, -1, SQLITE_STATIC) != SQLITE_OK) return false;
    const int stepped = sqlite3_step(statement.get());
    exists = stepped == SQLITE_ROW;
    return stepped == SQLITE_ROW || stepped == SQLITE_DONE;
}

// Column `index` of the row a statement stands on, as UTF-8 text ("" for NULL).
inline std::string textColumn(sqlite3_stmt* row, int index) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, index))) : std::string();
}

// Runs statements without results; false on any error.
inline bool executeStatement(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace tervona::settings
