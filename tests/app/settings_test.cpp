/*
 * Checks the settings column table and the Settings value type. The load order must list each
 * column once and leave out only exfile. The update order must begin and end with fixed columns.
 * Initial values must read back through get, flag and integer, and set must refuse a name outside
 * the table.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/settings_columns.h"

namespace tervona::app {
namespace {

TEST(SettingsColumns, LoadOrderCoversEveryColumnButTheWriteOnlyOneOnce) {
    // A repeated name makes insert return false, which fails the check and names the column.
    std::set<std::string_view> loaded;
    for (const SettingsColumn* column : settingsLoadOrder()) {
        ASSERT_NE(column, nullptr);
        EXPECT_TRUE(loaded.insert(column->name).second) << column->name;
    }
    // One more column in the table than in the load order: exfile, the write-only one, checked
    // below.
    EXPECT_EQ(loaded.size() + 1, settingsColumns().size());
    EXPECT_EQ(loaded.count("exfile"), 0u);
}

TEST(SettingsColumns, UpdateOrderStartsWithTheColourAndEndsWithTheSpreadsheetChoice) {
    const auto columns = settingsColumns();
    EXPECT_EQ(columns.front().name, "tb_red");
    // Index 53 is the last of the table only if the table holds 54 columns, which the size check
    // above ties to the load order.
    EXPECT_EQ(columns[53].name, "cb_OfficeExcel");
    EXPECT_EQ(settingsLoadOrder()[50]->name, "cb_pos");
}

TEST(Settings, InitialValuesAndFormReadings) {
    Settings settings = Settings::initial();
    EXPECT_EQ(settings.get("edt_note"), "文件名，内容概述等");
    EXPECT_TRUE(settings.flag("cb_note"));
    EXPECT_TRUE(settings.flag("cb_OfficeExcel"));
    EXPECT_EQ(settings.integer("cb_size"), 9);
    // A leading space is enough to stop " 1" reading as set, so flag expects the stored text
    // exactly.
    settings.set("cb_note", " 1");
    EXPECT_FALSE(settings.flag("cb_note"));
    // The same "1" that would set cb_note reads as false here, so cb_OfficeExcel's stored form
    // reads flags differently from cb_note's.
    settings.set("cb_OfficeExcel", "1");
    EXPECT_FALSE(settings.flag("cb_OfficeExcel"));
    EXPECT_THROW(settings.set("no_such_column", "1"), std::invalid_argument);
}

}  // namespace
}  // namespace tervona::app
