/*
 * Builds a new settings file in three steps: an empty owner-only file, then the qrcode table with
 * row id 1 through one SQL batch, then the values written through the normal save path. A failure
 * after the empty file exists removes the file again, so the path ends up with a finished settings
 * file or nothing.
 */
#include "settings/settings_schema.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "settings/settings_columns.h"
#include "settings/settings_store.h"
#include "settings/sqlite_handle.h"

namespace tervona::settings {
namespace {

std::string createTableStatement() {
    std::string sql = "CREATE TABLE qrcode (id INTEGER PRIMARY KEY";
    for (const SettingsColumn& column : settingsColumns())
        sql += ", \"" + std::string(column.name) + "\" " + storedFormRule(column.form).columnType;
    // Example: for columns tb_red and edt_note this gives "CREATE TABLE qrcode (id INTEGER PRIMARY
    // KEY, "tb_red" INTEGER, "edt_note" TEXT)"; the new row holds NULL in every column until the
    // write fills it.
    return sql + "); INSERT INTO qrcode (id) VALUES (1);";
}

// Creates the empty file private to its owner before SQLite opens it.
bool createPrivateFile(const std::filesystem::path& path) {
    // O_EXCL makes the call fail when anything already exists at the path, which is how
    // createSettingsFile refuses an existing file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool privateMode = ::fchmod(fd, 0600) == 0;  // whatever the umask left
    ::close(fd);
    return privateMode;
}

bool createTable(const std::filesystem::path& path) {
    sqlite3* handle = nullptr;
    // Without SQLITE_OPEN_CREATE this open only succeeds on the file created just before.
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDatabase db(handle);
    return opened == SQLITE_OK && executeStatement(db.get(), createTableStatement().c_str());
}

}  // namespace

bool createSettingsFile(const std::filesystem::path& path, const Settings& settings) {
    if (!createPrivateFile(path)) return false;
    try {
        if (createTable(path)) {
            const StoredPrinterLanguages noPrinters;
            // An empty list rather than null makes the save create the printer_language table.
            writeSettingsFile(path, settings, &noPrinters);
            return true;
        }
    } catch (const SettingsFileError&) {
        // The half-made file is removed below.
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
}

}  // namespace tervona::settings
