/*
 * Gives each test a private folder holding a fresh settings file, plus SQLite access to that file
 * that goes around the store. SetUp rebuilds the folder and creates the file; TearDown deletes the
 * folder. Every helper opens its own read-write connection through connect(), so its statements
 * never share a connection with the store. stored and storedType read row id=1 of qrcode through
 * query, which returns marker strings instead of throwing when something fails.
 */
#include "tests/settings/settings_file_fixture.h"

#include <unistd.h>

#include <algorithm>

#include "settings/settings.h"
#include "settings/settings_schema.h"

namespace tervona::settings {

void SettingsFileFixture::SetUp() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The pid and the test name keep folders apart, and '/' is replaced so a parameterised name
    // does not add a level: pid 412 with "Texts/2" gives tervona-store-412-Texts_2.
    std::string name = test->name();  // "Case/3" for parameterised tests
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = std::filesystem::temp_directory_path() /
              ("tervona-store-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier run with the same pid and name left, since createSettingsFile refuses
    // a file that already exists.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(createSettingsFile(file(), Settings::initial()));
}

void SettingsFileFixture::TearDown() { std::filesystem::remove_all(folder_); }

SqliteDatabase SettingsFileFixture::connect() const {
    sqlite3* handle = nullptr;
    // SQLITE_OPEN_CREATE is not passed, so a removed file gives null instead of a new empty
    // database; the handle is wrapped before the result is checked because SQLite can return a
    // handle on failure that still has to be closed.
    const int opened = sqlite3_open_v2(file().c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr);
    SqliteDatabase db(handle);
    return opened == SQLITE_OK ? std::move(db) : nullptr;
}

bool SettingsFileFixture::sql(const std::string& statement) const {
    SqliteDatabase db = connect();
    return db && executeStatement(db.get(), statement.c_str());
}

std::string SettingsFileFixture::query(const std::string& select) const {
    SqliteDatabase db = connect();
    if (!db) return "<no file>";
    SqliteStatement statement = prepareStatement(db.get(), select);
    if (!statement) return "<error>";
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return "<none>";
    if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL) return "<null>";
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    // The length comes from sqlite3_column_bytes, and SQLite hands integers over as decimal text,
    // so a stored 7 reads as "7".
    return std::string(text, sqlite3_column_bytes(statement.get(), 0));
}

std::string SettingsFileFixture::stored(const std::string& column) const {
    return query("SELECT \"" + column + "\" FROM qrcode WHERE id=1");
}

std::string SettingsFileFixture::storedType(const std::string& column) const {
    return query("SELECT typeof(\"" + column + "\") FROM qrcode WHERE id=1");
}

}  // namespace tervona::settings
