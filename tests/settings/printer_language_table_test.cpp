// The per-printer language table of the settings file: missing in older
// files, made by the first save that carries it, kept by saves that do not.
#include <gtest/gtest.h>

#include "settings/settings_store.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::settings {
namespace {

using PrinterLanguageTable = SettingsFileFixture;

const StoredPrinterLanguages kTwoPrinters = {{"Zebra_GK420d", {"zpl", 203}},
                                             {"TSC 条码机", {"tspl", 300}}};

TEST_F(PrinterLanguageTable, AFileWithoutTheTableReadsNoPrinters) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS printer_language"));
    EXPECT_TRUE(readSettingsFile(file()).printerLanguages.empty());
}

TEST_F(PrinterLanguageTable, ASaveWithLanguagesMakesTheTableAndTheyComeBack) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS printer_language"));
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), &kTwoPrinters));
    EXPECT_EQ(readSettingsFile(file()).printerLanguages, kTwoPrinters);
}

TEST_F(PrinterLanguageTable, ASaveReplacesEveryRow) {
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), &kTwoPrinters));
    const StoredPrinterLanguages one = {{"Zebra_GK420d", {"driver", 203}}};
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), &one));
    EXPECT_EQ(readSettingsFile(file()).printerLanguages, one);
}

TEST_F(PrinterLanguageTable, ASaveWithoutLanguagesLeavesTheTable) {
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), &kTwoPrinters));
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial()));
    EXPECT_EQ(readSettingsFile(file()).printerLanguages, kTwoPrinters);
}

// Values another program wrote are read as they are; the print code judges them.
TEST_F(PrinterLanguageTable, StrangeValuesAreReadAsStored) {
    ASSERT_NO_THROW(writeSettingsFile(file(), Settings::initial(), &kTwoPrinters));
    ASSERT_TRUE(sql("INSERT INTO printer_language VALUES ('x', 'postscript', 99999999999)"));
    EXPECT_EQ(readSettingsFile(file()).printerLanguages.at("x"),
              (StoredPrinterLanguage{"postscript", 99999999999LL}));
}

TEST_F(PrinterLanguageTable, AnUnreadableTableFailsTheLoad) {
    ASSERT_TRUE(sql("DROP TABLE IF EXISTS printer_language"));
    ASSERT_TRUE(sql("CREATE TABLE printer_language (name TEXT)"));
    EXPECT_THROW(readSettingsFile(file()), SettingsFileError);
}

}  // namespace
}  // namespace tervona::settings
