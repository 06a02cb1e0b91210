/*
 * Reads and writes the printer_language table, one row per printer, as a map keyed by printer
 * name. Both functions run their statements through the SQLite helpers.
 */
#include "settings/printer_language_table.h"

#include "settings/sqlite_handle.h"

namespace tervona::settings {

std::optional<StoredPrinterLanguages> readPrinterLanguageTable(sqlite3* db) {
    bool exists = false;
    // nullopt means a read error, while an empty map means there is no table.
    if (!tableExists(db, "printer_language", exists)) return std::nullopt;
    StoredPrinterLanguages languages;
    if (!exists) return languages;
    const SqliteStatement statement =
        prepareStatement(db, "SELECT printer, language, dpi FROM printer_language");
    if (!statement) return std::nullopt;
    int stepped = SQLITE_ROW;
    // Rows are stored by name, so a later row with the same name would replace an earlier one.
    while ((stepped = sqlite3_step(statement.get())) == SQLITE_ROW)
        languages[textColumn(statement.get(), 0)] = {textColumn(statement.get(), 1),
                                                     sqlite3_column_int64(statement.get(), 2)};
    // A step that ends on anything but SQLITE_DONE discards the rows read so far.
    if (stepped != SQLITE_DONE) return std::nullopt;
    return languages;
}

bool writePrinterLanguageTable(sqlite3* db, const StoredPrinterLanguages& languages) {
    if (!executeStatement(db,
                          "CREATE TABLE IF NOT EXISTS printer_language (printer TEXT PRIMARY KEY, "
                          "language TEXT NOT NULL, dpi INTEGER NOT NULL); "
                          "DELETE FROM printer_language"))
        return false;
    const SqliteStatement insert = prepareStatement(
        db, "INSERT INTO printer_language (printer, language, dpi) VALUES (?1, ?2, ?3)");
    if (!insert) return false;
    // One prepared insert serves every row: reset returns it to the start, and the new bindings
    // replace the old ones. Rows go in in the map's sorted name order, and on the first failure
    // the rows before it stay inserted within the caller's transaction.
    for (const auto& [printer, stored] : languages) {
        sqlite3_reset(insert.get());
        if (sqlite3_bind_text(insert.get(), 1, printer.data(), int(printer.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK ||
            sqlite3_bind_text(insert.get(), 2, stored.language.data(), int(stored.language.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK ||
            sqlite3_bind_int64(insert.get(), 3, stored.dpi) != SQLITE_OK ||
            sqlite3_step(insert.get()) != SQLITE_DONE)
            return false;
    }
    return true;
}

}  // namespace tervona::settings
