/*
 * Checks that batchValuesFrom turns the stored text of the settings into the batch area's typed
 * values. The initial settings give fixed defaults. Each stored column reaches its own field. A
 * check box is ticked only by the exact text "1".
 */
#include "settings/batch_values_from_settings.h"

#include <gtest/gtest.h>

namespace tervona::settings {
namespace {

TEST(BatchValuesFromSettings, InitialSettingsGiveANewWindowsBatchArea) {
    // No column is set here, so every expected value below is what Settings::initial() already
    // carries.
    const BatchValues b = batchValuesFrom(Settings::initial());
    EXPECT_FALSE(b.cb_autoadd);
    EXPECT_EQ(b.edt_start, "ABC0000000000001");
    EXPECT_EQ(b.edt_qty, "100");
    EXPECT_FALSE(b.cb_autonote);
    EXPECT_EQ(b.notebits, "10");
    EXPECT_TRUE(b.cb_name_code);
    EXPECT_FALSE(b.cb_norepeat);
    EXPECT_FALSE(b.cb_gs1);
    EXPECT_EQ(b.cb_min_grade, 3);  // D
    EXPECT_EQ(b.codepage, "GBK");
}

TEST(BatchValuesFromSettings, StoredFormsBecomeBatchValues) {
    Settings settings = Settings::initial();
    // Values go in as their stored text forms, so the checks below cover the conversion: "1"
    // becomes true, "0" false, and "1" for cb_min_grade the integer 1.
    for (const auto& [name, value] : {std::pair{"cb_autoadd", "1"}, {"edt_start", "编号0001"}, {"edt_qty", ""},
                                      {"cb_autonote", "1"}, {"notebits", "4"}, {"cb_name_code", "0"},
                                      {"codepage", "BIG5"}, {"cb_norepeat", "1"}, {"cb_min_grade", "1"},
                                      {"cb_gs1", "1"}})
        settings.set(name, value);
    const BatchValues b = batchValuesFrom(settings);
    EXPECT_TRUE(b.cb_autoadd);
    EXPECT_EQ(b.edt_start, QStringLiteral("编号0001"));
    EXPECT_EQ(b.edt_qty, "");  // refilled by the run, not here
    EXPECT_TRUE(b.cb_autonote);
    EXPECT_EQ(b.notebits, "4");
    EXPECT_FALSE(b.cb_name_code);
    EXPECT_EQ(b.codepage, "BIG5");
    EXPECT_TRUE(b.cb_norepeat);
    EXPECT_TRUE(b.cb_gs1);
    EXPECT_EQ(b.cb_min_grade, 1);
}

// Only "1" ticks a check box, as the load reads it.
TEST(BatchValuesFromSettings, AFlagIsTickedByOneAlone) {
    // Each text is tried on fresh initial settings, so no earlier round can leave the box ticked;
    // the stored text goes into the failure message.
    for (const char* stored : {"0", "", "2", "True", "yes"}) {
        Settings settings = Settings::initial();
        settings.set("cb_autoadd", stored);
        EXPECT_FALSE(batchValuesFrom(settings).cb_autoadd) << stored;
    }
}

}  // namespace
}  // namespace tervona::settings
