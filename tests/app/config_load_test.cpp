/*
 * Tests ConfigLoad against a real settings file from SettingsFileFixture: columns are set by SQL,
 * configloadDB applies them to SyntheticWindows' controls, and configsaveDB writes the controls
 * back. Each ConfigLoad gets seven dependent steps that log "stepN" into the windows' reaction
 * list, and a RecordingDialogs that collects messages. The tests compare control states, the order
 * of reactions, stored column values and the messages, covering edge values, a missing, locked or
 * damaged file, a dropped column, failing reactions and steps, and a full save-and-reload round
 * trip.
 */
#include "app/config_load.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <stdexcept>

#include "settings/settings_columns.h"
#include "settings/settings_store.h"
#include "tests/settings/settings_file_fixture.h"
#include "tests/app/recording_dialogs.h"
#include "tests/app/synthetic_windows.h"

namespace tervona::app {
namespace {

class ConfigLoadFixture : public settings::SettingsFileFixture {
protected:
    // Steps capture windows by reference and this by pointer, so windows must outlive the returned
    // ConfigLoad and failingStep is read when a step runs, not when it is built.
    ConfigLoad store(SyntheticWindows& windows) {
        ConfigLoad::DependentSteps steps;
        for (int i = 1; i <= 7; ++i) {
            steps.push_back([&windows, i, this] {
                // Step i throws when it equals failingStep; the default 0 matches no step, so no
                // step fails.
                if (i == failingStep) throw std::runtime_error("no number in the pace list");
                windows.reactions << "step" + QString::number(i);
            });
        }
        return ConfigLoad(folder(), windows.windows(), std::move(steps), dialogs);
    }
    // The column name is quoted and the value is pasted in as raw SQL, so callers pass quoted text
    // such as "'1'" or expressions such as char(13, 10); only the row with id 1 is changed.
    void setStored(const std::string& column, const std::string& sqlValue) {
        ASSERT_TRUE(sql("UPDATE qrcode SET \"" + column + "\"=" + sqlValue + " WHERE id=1"));
    }
    // The one message of a failed load or save: it names the file.
    void expectOneErrorNamingTheFile() {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].icon, label::OperatorDialogs::Icon::Error);
        EXPECT_TRUE(dialogs.messages[0].text.contains(QString::fromStdString(file().string())))
            << dialogs.messages[0].text.toStdString();
    }
    // Number of the dependent step that throws; 0 means none.
    int failingStep = 0;
    // Collects every message instead of showing it, so tests can count them and read icon and
    // text.
    testing::RecordingDialogs dialogs;
};

// shown is the control's text as SyntheticWindows::state gives it, saved is the column's value as
// stored() reads it.
struct StoredCase {
    const char* column;
    const char* sqlValue;
    const char* shown;  // the control after the load
    const char* saved;  // the column after the next save
};

class StoredRowLoad : public ConfigLoadFixture, public ::testing::WithParamInterface<StoredCase> {};

// Load then save with no change in between: step7 in the reactions proves the load reached its
// end, and no messages may appear.
TEST_P(StoredRowLoad, ShowsInTheControlAndIsSavedBackInItsStoredForm) {
    const StoredCase& c = GetParam();
    setStored(c.column, c.sqlValue);
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    EXPECT_EQ(windows.state(c.column).toStdString(), c.shown);
    EXPECT_TRUE(windows.reactions.contains("step7"));
    config.configsaveDB();
    EXPECT_EQ(stored(c.column), c.saved);
    EXPECT_TRUE(dialogs.messages.empty());
}

// Only '1' checks a box: 'true', ' 1' and '' all come back unchecked and save as 0. An unknown
// font falls back to item 2 (黑体), an unknown code page to item 0 (GBK). Radio groups accept 1 but
// not 5, and keep -1 rather than moving -3 up to 0; track bars clamp 300 to 255 and -7 to 0.
// exfile always shows and saves the fixed "Excel 文件名". Edit texts keep spaces, quotes, backslashes
// and CR LF exactly. Each test is named by its index and column.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, StoredRowLoad,
    ::testing::Values(
        StoredCase{"cb_note", "'true'", "unchecked", "0"},
        StoredCase{"cb_note", "' 1'", "unchecked", "0"},
        StoredCase{"cb_note", "''", "unchecked", "0"},
        StoredCase{"cb_logo", "'1'", "checked", "1"},
        StoredCase{"cb_name", "'No Such Font'", "2:黑体", "黑体"},
        StoredCase{"cb_name", "'Arial'", "0:Arial", "Arial"},
        StoredCase{"rg_pix", "5", "item 1", "1"},
        StoredCase{"rg_dir", "-3", "item -1", "-1"},
        StoredCase{"tb_red", "300", "255", "255"},
        StoredCase{"tb_blue", "-7", "0", "0"},
        StoredCase{"cb_codetype", "12", "-1:", "-1"},
        StoredCase{"cb_a4_rows", "49", "49:50", "49"},
        StoredCase{"cb_pic_type", "0", "0:JPG", "0"},
        StoredCase{"cb_OfficeExcel", "0", "unchecked", "0"},
        StoredCase{"exfile", "'销售.xlsx'", "Excel 文件名", "Excel 文件名"},
        StoredCase{"edt_note", "'引号\"\\反斜杠' || char(13, 10) || '换行'",
                   "引号\"\\反斜杠\r\n换行", "引号\"\\反斜杠\r\n换行"},
        StoredCase{"edt_size_w", "''", "", ""},
        StoredCase{"edt_dpi", "' 96x'", " 96x", " 96x"},
        StoredCase{"notebits", "'4'", "4", "4"},
        StoredCase{"label_logo", "'/tmp/标志.png'", "/tmp/标志.png", "/tmp/标志.png"},
        StoredCase{"codepage", "'BIG5'", "2:BIG5", "BIG5"},
        StoredCase{"codepage", "'NO-SUCH-PAGE'", "0:GBK", "GBK"}),
    [](const auto& info) { return std::to_string(info.index) + "_" + info.param.column; });

// Only controls whose value changed react, in the load's column order, and all seven steps follow;
// cb_codetype changes to 3 without a reaction, since lists do not react.
TEST_F(ConfigLoadFixture, ChangedControlsReactInTheLoadOrderAndListsDoNot) {
    setStored("tb_red", "5");
    setStored("cb_codetype", "3");
    setStored("cb_autoadd", "'1'");
    setStored("edt_start", "'SN0001'");
    setStored("rg_pix", "1");
    setStored("edt_dpi", "'300'");
    SyntheticWindows windows;
    store(windows).configloadDB();
    const QStringList expected{"tb_red", "cb_autoadd", "edt_start", "rg_pix", "edt_dpi",
                               "step1", "step2", "step3", "step4", "step5", "step6", "step7"};
    EXPECT_EQ(windows.reactions, expected);
    // The serial reaction saw cb_autoadd already loaded and replaced the memo;
    // the unit reaction ran while the resolution still held its previous text.
    EXPECT_EQ(windows.memo()->toPlainText(), "SN0001");
    // rg_pix reacts before edt_dpi is loaded, so its reaction saw the windows' starting text "72",
    // not "300".
    EXPECT_EQ(windows.dpiSeenByUnitReaction, "72");
    // The print window's hidden list of the same name is not a setting.
    EXPECT_EQ(windows.state("cb_pic_type"), "1:PNG");
}

// With no row every control is reset to empty, unchecked, item 0 or 0 (the font again falls back
// to 黑体), and the dependent steps still run.
TEST_F(ConfigLoadFixture, EmptyTableEmptiesTheControlsAndNothingIsSaved) {
    ASSERT_TRUE(sql("DELETE FROM qrcode"));
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    EXPECT_EQ(windows.state("edt_size_w"), "");
    EXPECT_EQ(windows.state("cb_note"), "unchecked");
    EXPECT_EQ(windows.state("cb_OfficeExcel"), "unchecked");
    EXPECT_EQ(windows.state("cb_size"), "0:1");
    EXPECT_EQ(windows.state("cb_print_freq"), "0:120");
    EXPECT_EQ(windows.state("rg_dir"), "item 0");
    EXPECT_EQ(windows.state("tb_green"), "0");
    EXPECT_EQ(windows.state("cb_name"), "2:黑体");
    EXPECT_EQ(windows.state("label_logo"), "");
    EXPECT_TRUE(windows.reactions.contains("step7"));
    config.configsaveDB();
    EXPECT_EQ(stored("tb_red"), "<none>");
}

// The printer languages reach the print window before the dependent steps
// (its OK check reads them), and the save writes back what it holds.
TEST_F(ConfigLoadFixture, PrinterLanguagesAreAppliedBeforeTheStepsAndSavedBack) {
    const settings::StoredPrinterLanguages stored = {{"Zebra", {"zpl", 300}}};
    settings::writeSettingsFile(file(), settings::Settings::initial(), &stored);
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    settings::StoredPrinterLanguages held;
    // The binding is a setter, which the load calls and which logs "languages", and a getter,
    // which the save reads.
    config.bindPrinterLanguages({[&](const settings::StoredPrinterLanguages& languages) {
                                     held = languages;
                                     windows.reactions << "languages";
                                 },
                                 [&] { return held; }});
    config.configloadDB();
    EXPECT_EQ(held, stored);
    ASSERT_FALSE(windows.reactions.isEmpty());
    // "languages" must come directly before step1.
    EXPECT_EQ(windows.reactions.indexOf("languages") + 1, windows.reactions.indexOf("step1"));
    // Changed after the load, so a match after saving proves the save asks the getter at save time
    // instead of reusing the loaded copy.
    held["TSC"] = {"tspl", 203};
    config.configsaveDB();
    EXPECT_EQ(settings::readSettingsFile(file()).printerLanguages, held);
}

TEST_F(ConfigLoadFixture, MissingFileAppliesNothingButRunsTheDependentSteps) {
    std::filesystem::remove(file());
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    EXPECT_EQ(windows.reactions,
              QStringList({"step1", "step2", "step3", "step4", "step5", "step6", "step7"}));
    windows.change("edt_note");
    config.configsaveDB();
    EXPECT_FALSE(std::filesystem::exists(file()));
    // One message in total across the load and the save, and the save did not create the file.
    expectOneErrorNamingTheFile();
}

TEST_F(ConfigLoadFixture, FileHeldByAnotherProgramIsToldOnceAndNothingIsSavedOverIt) {
    setStored("tb_red", "5");
    settings::SqliteDatabase other = connect();
    // An exclusive transaction on a second connection locks the file against the load and the
    // save.
    ASSERT_TRUE(settings::executeStatement(other.get(), "BEGIN EXCLUSIVE"));
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    // Unlike a missing file, a locked one runs not even the dependent steps.
    EXPECT_TRUE(windows.reactions.isEmpty());
    EXPECT_EQ(windows.state("tb_red"), "0");
    windows.change("tb_green");
    config.configsaveDB();
    // Releases the lock so stored() can read the row.
    other.reset();
    EXPECT_EQ(stored("tb_red"), "5");
    EXPECT_EQ(stored("tb_green"), "0");
    expectOneErrorNamingTheFile();
}

// Relies on the column order: edt_slot comes before cb_pos and rg_pix after it.
TEST_F(ConfigLoadFixture, MissingColumnKeepsWhatWasAppliedBeforeItAndSkipsTheRest) {
    setStored("edt_slot", "'33'");
    setStored("rg_pix", "1");
    ASSERT_TRUE(sql("ALTER TABLE qrcode DROP COLUMN cb_pos"));
    SyntheticWindows windows;
    store(windows).configloadDB();
    EXPECT_EQ(windows.state("edt_slot"), "33");  // applied before cb_pos
    EXPECT_EQ(windows.state("rg_pix"), "item 0");  // applied after cb_pos
    EXPECT_FALSE(windows.reactions.contains("step1"));
    expectOneErrorNamingTheFile();
    // The message names the dropped column as well as the file.
    EXPECT_TRUE(dialogs.messages[0].text.contains("cb_pos"));
}

TEST_F(ConfigLoadFixture, DamagedFileIsToldOnceAndLeftAsItWas) {
    // An empty file is not a valid database.
    std::filesystem::resize_file(file(), 0);
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    windows.change("tb_green");
    config.configsaveDB();
    expectOneErrorNamingTheFile();
    // Still zero bytes: the save after the change wrote nothing over it.
    EXPECT_EQ(std::filesystem::file_size(file()), 0u);
}

TEST_F(ConfigLoadFixture, FailedSaveIsToldOnceWithTheReason) {
    SyntheticWindows windows;
    ConfigLoad config = store(windows);
    config.configloadDB();
    ASSERT_TRUE(dialogs.messages.empty());
    // The lock is taken only after a clean load, so the failure belongs to the save alone.
    settings::SqliteDatabase other = connect();
    ASSERT_TRUE(settings::executeStatement(other.get(), "BEGIN EXCLUSIVE"));
    windows.change("tb_green");
    config.configsaveDB();
    expectOneErrorNamingTheFile();
    // The reason reported for a locked database is part of the message.
    EXPECT_TRUE(dialogs.messages[0].text.contains("locked"));
}

TEST_F(ConfigLoadFixture, FailingReactionEndsTheLoadAtItsColumn) {
    setStored("tb_red", "5");
    setStored("edt_size_w", "'150'");
    setStored("edt_margin_t", "'7'");
    SyntheticWindows windows;
    // Its value is applied (150) but its reaction throws, which ends the load there.
    windows.failingReaction = "edt_size_w";
    ConfigLoad config = store(windows);
    config.configloadDB();
    EXPECT_EQ(windows.state("tb_red"), "5");
    EXPECT_EQ(windows.state("edt_size_w"), "150");
    // The next column keeps its default of 20 instead of the stored 7, and the failed reaction
    // logs nothing, so no step runs.
    EXPECT_EQ(windows.state("edt_margin_t"), "20");
    EXPECT_EQ(windows.reactions, QStringList({"tb_red"}));
    // The controls after the failing column hold defaults: no save over the row.
    config.configsaveDB();
    // The save leaves the row as it was instead of writing those defaults over it.
    EXPECT_EQ(stored("edt_margin_t"), "7");
}

TEST_F(ConfigLoadFixture, FailingDependentStepSkipsTheStepsAfterIt) {
    failingStep = 3;
    SyntheticWindows windows;
    store(windows).configloadDB();
    // Steps 1 and 2 ran; step 3 threw, so 4 to 7 never run.
    EXPECT_EQ(windows.reactions, QStringList({"step1", "step2"}));
}

// The inner scope destroys the first windows and ConfigLoad before a fresh pair loads the saved
// file, as after a restart.
TEST_F(ConfigLoadFixture, EverySettingChangedInTheWindowsSurvivesARestart) {
    std::map<QString, QString> shownBeforeExit;
    {
        SyntheticWindows windows;
        ConfigLoad config = store(windows);
        config.configloadDB();
        for (const settings::SettingsColumn& column : settings::settingsColumns()) {
            const QString name = QString::fromUtf8(column.name.data(), column.name.size());
            windows.change(name);
            shownBeforeExit[name] = windows.state(name);
            // Each change must differ from a fresh window's state, otherwise the round trip would
            // prove nothing for that column.
            ASSERT_NE(shownBeforeExit[name], SyntheticWindows().state(name)) << name.toStdString();
        }
        config.configsaveDB();
    }
    SyntheticWindows restarted;
    store(restarted).configloadDB();
    for (const auto& [name, shown] : shownBeforeExit) {
        // exfile always shows the fixed text, whatever was saved.
        const QString expected = name == "exfile" ? "Excel 文件名" : shown;
        EXPECT_EQ(restarted.state(name), expected) << name.toStdString();
    }
}

}  // namespace
}  // namespace tervona::app
