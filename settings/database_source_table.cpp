/*
 * Reads and writes the one-row database_source table of a settings file through the SQLite
 * helpers. Reading treats a missing table as no source, and writing rebuilds the row from nothing
 * each time.
 */
#include "settings/database_source_table.h"

#include "settings/sqlite_handle.h"

namespace tervona::settings {
namespace {

bool bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the binding outlives `text`; the size is
    // passed, so no terminator is read.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
           SQLITE_OK;
}

}  // namespace

bool readDatabaseSourceTable(sqlite3* db, std::optional<StoredDatabaseSource>& stored) {
    // Cleared first, so a missing table, an empty table or a failed read all leave none.
    stored.reset();
    bool exists = false;
    if (!tableExists(db, "database_source", exists)) return false;
    if (!exists) return true;
    const SqliteStatement statement = prepareStatement(
        db, "SELECT type, host, port, database, user, query, timeout FROM database_source LIMIT 1");
    if (!statement) return false;
    const int stepped = sqlite3_step(statement.get());
    if (stepped == SQLITE_ROW)
        stored = StoredDatabaseSource{textColumn(statement.get(), 0), textColumn(statement.get(), 1),
                                      sqlite3_column_int64(statement.get(), 2), textColumn(statement.get(), 3),
                                      textColumn(statement.get(), 4), textColumn(statement.get(), 5),
                                      sqlite3_column_int64(statement.get(), 6)};
    // Any other step result is a read error, and stored stays none.
    return stepped == SQLITE_ROW || stepped == SQLITE_DONE;
}

bool writeDatabaseSourceTable(sqlite3* db, const std::optional<StoredDatabaseSource>& stored) {
    if (!executeStatement(db,
                          "CREATE TABLE IF NOT EXISTS database_source (type TEXT NOT NULL, host TEXT NOT NULL, "
                          "port INTEGER NOT NULL, database TEXT NOT NULL, user TEXT NOT NULL, query TEXT NOT NULL, "
                          "timeout INTEGER NOT NULL); "
                          "DELETE FROM database_source"))
        return false;
    // With none, the table is left made and empty.
    if (!stored) return true;
    const SqliteStatement insert = prepareStatement(
        db, "INSERT INTO database_source (type, host, port, database, user, query, timeout) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    // The && chain stops at the first bind or step that fails; the statement runs once, so it
    // needs no reset.
    return insert && bindText(insert.get(), 1, stored->type) && bindText(insert.get(), 2, stored->host) &&
           sqlite3_bind_int64(insert.get(), 3, stored->port) == SQLITE_OK &&
           bindText(insert.get(), 4, stored->database) && bindText(insert.get(), 5, stored->user) &&
           bindText(insert.get(), 6, stored->query) &&
           sqlite3_bind_int64(insert.get(), 7, stored->timeout) == SQLITE_OK &&
           sqlite3_step(insert.get()) == SQLITE_DONE;
}

}  // namespace tervona::settings
