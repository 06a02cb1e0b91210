#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "settings/database_source_table.h"
#include "settings/printer_language_table.h"
#include "settings/settings.h"
#include "settings/sqlite_handle.h"

namespace tervona::settings {

// What a load read from row id = 1 of the settings file.
struct StoredSettings {
    Settings values;        // the columns the load reads; the others keep their initial values
    std::size_t loadSteps;  // columns of the load order found before the first one missing
    bool rowFound = true;   // false: the table has no row id = 1 (every value read empty)
    StoredPrinterLanguages printerLanguages = {};  // none in a file made before the table
    std::optional<StoredDatabaseSource> databaseSource = {};  // none in a file made before the table
};

// A settings file that could not be opened, read or written; what() names the
// file and the reason (missing, held by another program, not a database, ...).
class SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How long a load or save waits for another program that holds the file (an
// editor, a backup, a second copy of the program finishing its save) before
// it fails.
inline constexpr int kSettingsLockWaitMs = 3000;

// The settings file (table qrcode, row id = 1) held for one load or one save.
// Opening never creates the file, and holds it exclusively until this object is
// gone: no other program can read or write it meanwhile.
class SettingsFile {
public:
    // Waits up to kSettingsLockWaitMs for a program that holds the file.
    // Throws SettingsFileError when the file is missing, cannot be opened or
    // stays held.
    static SettingsFile open(const std::filesystem::path& path);

    // Row id = 1 in stored forms; every read column at its empty value (0, "",
    // "False") when the table has no such row. Throws SettingsFileError.
    StoredSettings read();

    // Writes every column of row id = 1 through one statement with bound values,
    // so any text comes back as it was written. A missing row stays missing.
    // With `databaseSource`, table database_source (made when missing) gets
    // its row, or none, likewise.
    // With `printerLanguages`, table printer_language (made when missing) gets
    // exactly those rows in the same transaction; without, it stays as it is.
    // Throws SettingsFileError when the statement or its commit fails (the row
    // and the table are then unchanged).
    void update(const Settings& settings, const StoredPrinterLanguages* printerLanguages = nullptr,
                const std::optional<StoredDatabaseSource>* databaseSource = nullptr);

private:
    SettingsFile(SqliteDatabase db, std::filesystem::path path)
        : db_(std::move(db)), path_(std::move(path)) {}
    bool addColumnsAddedLater();
    [[noreturn]] void fail(const char* action) const;

    SqliteDatabase db_;
    std::filesystem::path path_;
};

// One load or one save, each on its own short hold of the file. Both throw
// SettingsFileError.
StoredSettings readSettingsFile(const std::filesystem::path& path);
void writeSettingsFile(const std::filesystem::path& path, const Settings& settings,
                       const StoredPrinterLanguages* printerLanguages = nullptr,
                       const std::optional<StoredDatabaseSource>* databaseSource = nullptr);

// The first column of the load order that a read did not find, or nothing
// when it found them all.
std::optional<std::string_view> firstMissingColumn(const StoredSettings& stored);

}  // namespace tervona::settings
