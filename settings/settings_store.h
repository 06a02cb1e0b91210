#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "settings/settings.h"
#include "settings/sqlite_handle.h"

namespace tervona::settings {

// What a load read from row id = 1 of the settings file.
struct StoredSettings {
    Settings values;        // the columns the load reads; the others keep their initial values
    std::size_t loadSteps;  // columns of the load order found before the first one missing
};

// The settings file (table qrcode, row id = 1) held for one load or one save.
// Opening never creates the file, and holds it exclusively until this object is
// gone: no other program can read or write it meanwhile, and this one does not
// wait for a program that holds it already.
class SettingsFile {
public:
    // Nothing when the file is missing, cannot be opened or is held by another program.
    static std::optional<SettingsFile> open(const std::filesystem::path& path);

    // Row id = 1 in stored forms; every read column at its empty value (0, "",
    // "False") when the table has no such row. Nothing on any error.
    std::optional<StoredSettings> read();

    // Writes every column of row id = 1 through one statement with bound values,
    // so any text comes back as it was written. A missing row stays missing.
    // False when the statement or its commit fails (the row is then unchanged).
    bool update(const Settings& settings);

private:
    explicit SettingsFile(SqliteDatabase db) : db_(std::move(db)) {}

    SqliteDatabase db_;
};

// One load or one save, each on its own short hold of the file.
std::optional<StoredSettings> readSettingsFile(const std::filesystem::path& path);
bool writeSettingsFile(const std::filesystem::path& path, const Settings& settings);

}  // namespace tervona::settings
