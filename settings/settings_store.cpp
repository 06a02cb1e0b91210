/*
 * Loads and saves row id 1 of table qrcode through a SettingsFile that holds an exclusive SQLite
 * transaction from open until update commits or the object is destroyed. read maps result columns
 * by name and walks the load order, counting the columns it found so firstMissingColumn can name
 * the first gap; update adds later columns, binds every column in table order into one UPDATE,
 * writes the side tables and commits. Each failure becomes a SettingsFileError pairing an operator
 * sentence with SQLite's message.
 */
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
    // Clamping means a stored 5000000000 becomes "2147483647", which Settings::integer still reads
    // as a real int instead of 0.
    return std::to_string(std::clamp(value, low, high));
}

// One column of the current result row in its stored form; NULL reads as the
// empty value of the form.
std::string storedValue(sqlite3_stmt* row, int index, StoredForm form) {
    if (sqlite3_column_type(row, index) == SQLITE_NULL)
        return std::string(storedFormRule(form).emptyValue);
    if (form == StoredForm::Integer) return integerText(sqlite3_column_int64(row, index));
    // Any nonzero integer, such as 1 or -1, becomes "True", the only text the flag reading
    // accepts.
    if (form == StoredForm::YesNo) return sqlite3_column_int64(row, index) != 0 ? "True" : "False";
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return bytes ? std::string(bytes, sqlite3_column_bytes(row, index)) : std::string();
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
        // Parameters are numbered in the same walk of settingsColumns() as update's binding loop,
        // so ?n and the n-th bound value always belong to the same column.
        sql += '"' + std::string(column.name) + "\"=?" + std::to_string(++parameter);
    }
    return sql + " WHERE id=1";
}

bool bindValue(sqlite3_stmt* statement, int parameter, const SettingsColumn& column,
               const Settings& settings) {
    if (storedFormRule(column.form).integerColumn) {
        // Yes/No binds 1 or 0; Integer binds the parsed int, so a text no int holds is stored as
        // 0.
        const int value = column.form == StoredForm::YesNo ? settings.flag(column.name)
                                                           : settings.integer(column.name);
        return sqlite3_bind_int(statement, parameter, value) == SQLITE_OK;
    }
    const std::string& text = settings.get(column.name);
    // SQLITE_TRANSIENT makes SQLite copy the bytes at bind time.
    return sqlite3_bind_text(statement, parameter, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

// What SQLite's failure means for the operator, with SQLite's own text after it.
std::string sqliteReason(sqlite3* db) {
    if (!db) return "内存不足，请关闭其他程序后再试。（out of memory）";
    const std::string text = sqlite3_errmsg(db);
    const char* sentence = "请确认这是本程序的设置文件，必要时从备份恢复。";
    switch (sqlite3_errcode(db)) {
    case SQLITE_NOTADB: sentence = "这不是本程序的设置文件，或文件已损坏，请选择正确的设置文件或从备份恢复。"; break;
    case SQLITE_CORRUPT: sentence = "设置文件已损坏，请从备份恢复。"; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: sentence = "设置文件正被其他程序占用，请关闭该程序后再试。"; break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN: sentence = "设置文件无法写入或打开，请检查文件和文件夹的权限。"; break;
    case SQLITE_FULL: sentence = "磁盘空间不足，请腾出空间后再试。"; break;
    case SQLITE_IOERR: sentence = "读写设置文件时磁盘出错，请检查磁盘。"; break;
    default:
        // A missing table or column has no code of its own among those above, so only the message
        // text tells these cases apart.
        if (text.starts_with("no such table") || text.starts_with("no such column"))
            sentence = "文件里没有本程序的设置表，不是本程序的设置文件，请选择正确的设置文件。";
    }
    return std::string(sentence) + "（" + text + "）";
}

SettingsFileError fileError(const char* action, const std::filesystem::path& path,
                            const std::string& reason) {
    return SettingsFileError(std::string("无法") + action + "设置文件 “" + path.string() + "”：" +
                             reason);
}

}  // namespace

SettingsFile SettingsFile::open(const std::filesystem::path& path) {
    std::error_code error;
    // A folder, or a path with nothing at it, stops here with a direct reason instead of a SQLite
    // one.
    if (!std::filesystem::is_regular_file(path, error))
        throw fileError("打开", path, "文件不存在，或不是普通文件");
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    // Wrapped before the result is checked so the handle SQLite may return on failure is closed,
    // and so fail() can read its error.
    SettingsFile file(SqliteDatabase(handle), path);
    if (opened != SQLITE_OK) file.fail("打开");
    // Another program may hold the file for a moment; waiting briefly keeps a
    // start or an exit from failing because of that.
    sqlite3_busy_timeout(file.db_.get(), kSettingsLockWaitMs);
    // The exclusive locking mode keeps the lock that BEGIN EXCLUSIVE takes until
    // the connection closes, so readers are shut out too.
    if (!executeStatement(file.db_.get(), "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE"))
        file.fail("打开");
    // The file still holds its open transaction; update ends it with COMMIT, otherwise it ends
    // when the connection closes.
    return file;
}

void SettingsFile::fail(const char* action) const {
    throw fileError(action, path_, sqliteReason(db_.get()));
}

StoredSettings SettingsFile::read() {
    SqliteStatement statement = prepareStatement(db_.get(), "SELECT * FROM qrcode WHERE id=1");
    if (!statement) fail("读取");
    // SQLITE_DONE means there is no row id 1; the load still goes on and gives each found column
    // its form's empty value.
    const int stepped = sqlite3_step(statement.get());
    if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) fail("读取");
    // Lookups go by column name, so the order of the table's columns does not matter.
    const auto columns = resultColumns(statement.get());
    StoredSettings stored{Settings::initial(), 0, stepped == SQLITE_ROW};
    for (const SettingsColumn* column : settingsLoadOrder()) {
        const auto found = columns.find(column->name);
        // A later-added column missing from an older file is counted as found, so the load goes on
        // past it.
        if (found == columns.end() && column->addedLater) {
            ++stored.loadSteps;  // keeps its initial value
            continue;
        }
        // Any other missing column ends the load: if the fifth column of the load order is
        // missing, loadSteps stays 4 and firstMissingColumn returns that fifth name, while later
        // columns keep their initial values.
        if (found == columns.end()) break;
        stored.values.set(column->name, stepped == SQLITE_ROW
                                            ? storedValue(statement.get(), found->second,
                                                          column->form)
                                            : std::string(storedFormRule(column->form).emptyValue));
        ++stored.loadSteps;
    }
    statement.reset();
    const std::optional<StoredPrinterLanguages> languages = readPrinterLanguageTable(db_.get());
    if (!languages) fail("读取");
    stored.printerLanguages = *languages;
    if (!readDatabaseSourceTable(db_.get(), stored.databaseSource)) fail("读取");
    return stored;
}

void SettingsFile::update(const Settings& settings, const StoredPrinterLanguages* printerLanguages,
                          const std::optional<StoredDatabaseSource>* databaseSource) {
    // Runs first, inside the transaction open took, so the UPDATE can name every column even in an
    // older file.
    if (!addColumnsAddedLater()) fail("保存");
    SqliteStatement statement = prepareStatement(db_.get(), updateStatement());
    if (!statement) fail("保存");
    int parameter = 0;
    for (const SettingsColumn& column : settingsColumns())
        if (!bindValue(statement.get(), ++parameter, column, settings)) fail("保存");
    // An UPDATE that matches no row still returns SQLITE_DONE, which is how a missing row id 1
    // stays missing without an error.
    if (sqlite3_step(statement.get()) != SQLITE_DONE) fail("保存");
    statement.reset();
    if (printerLanguages && !writePrinterLanguageTable(db_.get(), *printerLanguages)) fail("保存");
    if (databaseSource && !writeDatabaseSourceTable(db_.get(), *databaseSource)) fail("保存");
    // Nothing is kept before this COMMIT: a fail() above throws with the transaction open, and
    // closing the connection rolls it back, added columns included.
    if (!executeStatement(db_.get(), "COMMIT")) fail("保存");
}

// A file made before a column was added gains it here, inside the save's
// transaction: a save that fails afterwards leaves the file as it was.
bool SettingsFile::addColumnsAddedLater() {
    SqliteStatement statement = prepareStatement(db_.get(), "SELECT * FROM qrcode");
    if (!statement) return false;
    const auto columns = resultColumns(statement.get());
    statement.reset();
    for (const SettingsColumn& column : settingsColumns()) {
        if (!column.addedLater || columns.count(column.name)) continue;
        const std::string sql = "ALTER TABLE qrcode ADD COLUMN \"" + std::string(column.name) + "\" " +
                                storedFormRule(column.form).columnType;
        if (!executeStatement(db_.get(), sql.c_str())) return false;
    }
    return true;
}

StoredSettings readSettingsFile(const std::filesystem::path& path) {
    // The temporary SettingsFile is destroyed at the end of this statement, so the exclusive hold
    // lasts only for the read.
    return SettingsFile::open(path).read();
}

void writeSettingsFile(const std::filesystem::path& path, const Settings& settings,
                       const StoredPrinterLanguages* printerLanguages,
                       const std::optional<StoredDatabaseSource>* databaseSource) {
    SettingsFile::open(path).update(settings, printerLanguages, databaseSource);
}

std::optional<std::string_view> firstMissingColumn(const StoredSettings& stored) {
    const auto order = settingsLoadOrder();
    if (stored.loadSteps >= order.size()) return std::nullopt;
    return order[stored.loadSteps]->name;
}

}  // namespace tervona::settings
