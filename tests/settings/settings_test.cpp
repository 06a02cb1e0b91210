/*
 * Checks the column table that the store and Settings share, and how Settings reads the text it
 * holds. The column tests pin settingsColumns, the update order, and settingsLoadOrder by name and
 * position, which the store tests depend on. The Settings tests cover initial values, flag and
 * integer readings, and the refusal of an unknown column name.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "settings/settings_columns.h"

namespace tervona::settings {
namespace {

TEST(SettingsColumns, LoadOrderCoversEveryColumnButTheWriteOnlyOneOnce) {
    std::set<std::string_view> loaded;
    for (const SettingsColumn* column : settingsLoadOrder()) {
        ASSERT_NE(column, nullptr);
        // insert's second member is false for a name already seen, and the message names the
        // column that was loaded twice.
        EXPECT_TRUE(loaded.insert(column->name).second) << column->name;
    }
    // The +1 means exactly one column stays out of the load order, and the next check shows that
    // it is exfile.
    EXPECT_EQ(loaded.size() + 1, settingsColumns().size());
    EXPECT_EQ(loaded.count("exfile"), 0u);
}

TEST(SettingsColumns, UpdateOrderStartsWithTheColourAndEndsWithTheSpreadsheetChoice) {
    const auto columns = settingsColumns();
    EXPECT_EQ(columns.front().name, "tb_red");
    EXPECT_EQ(columns[53].name, "cb_OfficeExcel");
    // The store test's loadSteps of 50 for a file without cb_pos relies on cb_pos having index 50
    // here.
    EXPECT_EQ(settingsLoadOrder()[50]->name, "cb_pos");
}

// The order in which the load applies the columns decides which reactions see
// which neighbours already loaded (cb_autoadd before edt_start, rg_pix before edt_dpi).
TEST(SettingsColumns, LoadAppliesTheColumnsInItsOwnOrder) {
    const std::vector<std::string_view> expected{
        "tb_red", "tb_green", "tb_blue", "cb_codetype", "edt_size_w", "edt_size_h", "cb_note",
        "cb_name_code", "cb_name", "cb_size", "cb_align", "cb_showInfo", "edt_margin_t", "edt_margin_b",
        "cb_logo", "label_logo", "edt_all_w", "edt_all_h", "edt_print_w", "edt_print_h", "edt_print_L",
        "edt_print_r", "edt_print_t", "edt_print_b", "cb_print_freq", "cb_cols", "cb_a4", "cb_a4_pic",
        "cb_pic_type", "cb_no_single", "rg_dir", "edt_a4_left", "edt_a4_right", "edt_a4_top", "edt_a4_bot",
        "cb_a4_rows", "cb_a4_cols", "cb_printers", "edt_page_w", "edt_page_h", "cb_centerPrinter", "edt_note",
        "cb_OfficeExcel", "cb_autoadd", "edt_start", "edt_qty", "cb_autonote", "cb_noborder", "edt_slot",
        "notebits", "cb_pos", "rg_pix", "edt_dpi", "codepage", "cb_verify", "cb_report", "edt_from",
        "cb_min_grade", "cb_norepeat", "edt_from_source", "cb_gs1", "cb_gs1_text"};
    std::vector<std::string_view> loaded;
    for (const SettingsColumn* column : settingsLoadOrder()) loaded.push_back(column->name);
    // Comparing whole vectors makes a failure show where the two orders first differ.
    EXPECT_EQ(loaded, expected);
}

TEST(Settings, InitialValuesAndFormReadings) {
    Settings settings = Settings::initial();
    EXPECT_EQ(settings.get("edt_note"), "文件名，内容概述等");
    EXPECT_TRUE(settings.flag("cb_note"));
    EXPECT_TRUE(settings.flag("cb_OfficeExcel"));
    EXPECT_EQ(settings.integer("cb_size"), 9);
    settings.set("cb_note", " 1");
    // " 1" with a leading blank does not read as true. cb_OfficeExcel does not read "1" as true
    // either, although its initial value reads true.
    EXPECT_FALSE(settings.flag("cb_note"));
    settings.set("cb_OfficeExcel", "1");
    EXPECT_FALSE(settings.flag("cb_OfficeExcel"));
    // An unknown name throws instead of adding a column to the settings.
    EXPECT_THROW(settings.set("no_such_column", "1"), std::invalid_argument);
}

// Integer columns read through the one number parser; what no int holds is 0.
struct IntegerCase {
    const char* stored;
    int value;
};

class IntegerReading : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerReading, StoredTextAsAnInt) {
    Settings settings = Settings::initial();
    settings.set("cb_codetype", GetParam().stored);
    EXPECT_EQ(settings.integer("cb_codetype"), GetParam().value) << GetParam().stored;
}

// The parser does not clamp: "2147483648", one past the int maximum, gives 0. Neither exponent
// form nor an empty text is read as a number. The minimum is written as -2147483647 - 1 so the
// literal stays an int.
INSTANTIATE_TEST_SUITE_P(Texts, IntegerReading, ::testing::Values(
    IntegerCase{"7", 7}, IntegerCase{"-1", -1}, IntegerCase{"-2147483648", -2147483647 - 1},
    IntegerCase{"2147483647", 2147483647}, IntegerCase{"2147483648", 0},
    IntegerCase{"99999999999999999999", 0}, IntegerCase{"abc", 0}, IntegerCase{"", 0},
    IntegerCase{"1e5", 0}));

}  // namespace
}  // namespace tervona::settings
