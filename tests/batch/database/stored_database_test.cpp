// The database source's settings as the settings file keeps them, checked
// once when they are taken.
#include "batch/database/stored_database.h"

#include <gtest/gtest.h>

namespace tervona::batch::database {
namespace {

TEST(StoredDatabase, ComesBackAsItWasStored) {
    const DatabaseSettings settings{DatabaseType::MySql, "db.local", 3307, "stock", "label", "SELECT a, b FROM t", 12};
    EXPECT_EQ(databaseFromStored(storedDatabase(settings)), settings);
}

struct StoredCase {
    const char* name;
    settings::StoredDatabaseSource stored;
    bool taken;
    int port;
    int timeout;
};

class StoredValuesTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValuesTest, AreCheckedWhenTaken) {
    const std::optional<DatabaseSettings> settings = databaseFromStored(GetParam().stored);
    ASSERT_EQ(settings.has_value(), GetParam().taken);
    if (!settings) return;
    EXPECT_EQ(settings->port, GetParam().port);
    EXPECT_EQ(settings->timeoutSeconds, GetParam().timeout);
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredValuesTest,
    ::testing::Values(StoredCase{"Sqlite", {"sqlite", "", 0, "/a.db", "", "SELECT 1, 2", 30}, true, 0, 30},
                      StoredCase{"UnknownKind", {"oracle", "h", 1521, "db", "u", "q", 30}, false, 0, 0},
                      StoredCase{"NegativePort", {"postgresql", "h", -1, "db", "u", "q", 30}, true, 0, 30},
                      StoredCase{"PortTooBig", {"postgresql", "h", 70000, "db", "u", "q", 30}, true, 0, 30},
                      StoredCase{"TimeoutZero", {"mysql", "h", 3306, "db", "u", "q", 0}, true, 3306, 30},
                      StoredCase{"TimeoutHuge", {"odbc", "", 0, "DSN", "", "q", 1LL << 40}, true, 0, 30},
                      StoredCase{"LongestTimeout", {"odbc", "", 0, "DSN", "", "q", 3600}, true, 0, 3600}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::database
