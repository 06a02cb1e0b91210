#include "settings/settings_store.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "settings/settings_columns.h"

namespace tervona::settings {
namespace {

std::string integerText(std::int64_t value) {
    constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
    return std::to_string(std::clamp(value, low, high));
}

// One column of the current result row in its stored form; NULL reads as the
// empty value of the form.
std::string storedValue(sqlite3_stmt* row, int index, StoredForm form) {
    const bool null = sqlite3_column_type(row, index) == SQLITE_NULL;
    switch (form) {
    case StoredForm::Integer:
        return integerText(null ? 0 : sqlite3_column_int64(row, index));
    case StoredForm::YesNo:
        return !null && sqlite3_column_int64(row, index) != 0 ? "True" : "False";
    case StoredForm::Text:
    case StoredForm::Flag:
        break;
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return bytes ? std::string(bytes, sqlite3_column_bytes(row, index)) : std::string();
}

std::string emptyValue(StoredForm form) {
    switch (form) {
    case StoredForm::Integer:
        return "0";
    case StoredForm::YesNo:
        return "False";
    case StoredForm::Text:
    case StoredForm::Flag:
        break;
    }
    return {};
}

std::map<std::string, int, std::less<>> resultColumns(sqlite3_stmt* statement) {
    std::map<std::string, int, std::less<>> columns;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
        columns.emplace(sqlite3_column_name(statement, i), i);
    return columns;
}

// "UPDATE qrcode SET tb_red=?1, tb_green=?2, ... WHERE id=1": the column names are
// the program's own; every value goes in as a bound parameter.
std::string updateStatement() {
    std::string sql = "UPDATE qrcode SET ";
    int parameter = 0;
    for (const SettingsColumn& column : settingsColumns()) {
        if (parameter > 0) sql += ", ";
        sql += '"' + std::string(column.name) + "\"=?" + std::to_string(++parameter);
    }
    return sql + " WHERE id=1";
}

bool bindValue(sqlite3_stmt* statement, int parameter, const SettingsColumn& column,
               const Settings& settings) {
    switch (column.form) {
    case StoredForm::Integer:
        return sqlite3_bind_int(statement, parameter, settings.integer(column.name)) == SQLITE_OK;
    case StoredForm::YesNo:
        return sqlite3_bind_int(statement, parameter, settings.flag(column.name) ? 1 : 0) ==
               SQLITE_OK;
    case StoredForm::Text:
    case StoredForm::Flag:
        break;
    }
    const std::string& text = settings.get(column.name);
    return sqlite3_bind_text(statement, parameter, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

}  // namespace

std::optional<SettingsFile> SettingsFile::open(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDatabase db(handle);
    if (opened != SQLITE_OK) return std::nullopt;
    // No waiting: a file held by another program is a failure of this load or save.
    sqlite3_busy_timeout(db.get(), 0);
    // The exclusive locking mode keeps the lock that BEGIN EXCLUSIVE takes until
    // the connection closes, so readers are shut out too.
    if (!executeStatement(db.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"))
        return std::nullopt;
    return SettingsFile(std::move(db));
}

std::optional<StoredSettings> SettingsFile::read() {
    SqliteStatement statement = prepareStatement(db_.get(), "SELECT * FROM qrcode WHERE id=1");
    if (!statement) return std::nullopt;
    const int stepped = sqlite3_step(statement.get());
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) return std::nullopt;
    const auto columns = resultColumns(statement.get());
    StoredSettings stored{Settings::initial(), 0};
    for (const SettingsColumn* column : settingsLoadOrder()) {
        const auto found = columns.find(column->name);
        if (found == columns.end()) break;
        stored.values.set(column->name, stepped == SQLITE_ROW
                                            ? storedValue(statement.get(), found->second,
                                                          column->form)
                                            : emptyValue(column->form));
        ++stored.loadSteps;
    }
    return stored;
}

bool SettingsFile::update(const Settings& settings) {
    SqliteStatement statement = prepareStatement(db_.get(), updateStatement());
    if (!statement) return false;
    int parameter = 0;
    for (const SettingsColumn& column : settingsColumns())
        if (!bindValue(statement.get(), ++parameter, column, settings)) return false;
    if (sqlite3_step(statement.get()) != SQLITE_DONE) return false;
    return executeStatement(db_.get(), "COMMIT");
}

std::optional<StoredSettings> readSettingsFile(const std::filesystem::path& path) {
    std::optional<SettingsFile> file = SettingsFile::open(path);
    return file ? file->read() : std::nullopt;
}

bool writeSettingsFile(const std::filesystem::path& path, const Settings& settings) {
    std::optional<SettingsFile> file = SettingsFile::open(path);
    return file && file->update(settings);
}

}  // namespace tervona::settings
