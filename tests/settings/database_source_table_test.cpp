// The database source's table of the settings file: missing in older files,
// made by the first save that carries it, kept by saves that do not, and
// never a column for a password.
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::settings {
namespace {

using DatabaseSourceTable = SettingsFileFixture;

const std::optional<StoredDatabaseSource> kErp =
    StoredDatabaseSource{"postgresql", "erp.local", 5433, "mes", "label", "SELECT code, name FROM 物料 WHERE x = 'y'", 30};

TEST_F(DatabaseSourceTable, AFileWithoutTheTableReadsNoDatabase) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS database_source"));
    EXPECT_EQ(readSettingsFile(file()).databaseSource, std::nullopt);
}

TEST_F(DatabaseSourceTable, ASaveWithTheDatabaseMakesTheTableAndItComesBack) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS database_source"));
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), nullptr, &kErp));
    EXPECT_EQ(readSettingsFile(file()).databaseSource, kErp);
    EXPECT_FALSE(sql("SELECT password FROM database_source"));
}

TEST_F(DatabaseSourceTable, ASaveWithoutTheDatabaseLeavesTheTableAndNoneEmptiesIt) {
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), nullptr, &kErp));
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial()));
    EXPECT_EQ(readSettingsFile(file()).databaseSource, kErp);
    const std::optional<StoredDatabaseSource> none;
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), nullptr, &none));
    EXPECT_EQ(readSettingsFile(file()).databaseSource, std::nullopt);
}

TEST_F(DatabaseSourceTable, AnUnreadableTableFailsTheLoad) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS database_source"));
    ASSERT_TRUE(sql("CREATE TABLE database_source (name TEXT)"));
    EXPECT_THROW(readSettingsFile(file()), SettingsFileError);
}

}  // namespace
}  // namespace tervona::settings
