/*
 * Tests how the settings store reads and writes the single qrcode row of config.mdb, using files
 * the fixture creates, edits or damages with its own SQL. A write is checked both through
 * readSettingsFile and through the fixture's stored and storedType views, so each value must come
 * back unchanged and also sit in the expected SQLite storage class. Further groups cover texts
 * that could break a pasted statement, raw stored values, an empty table, a missing file, table or
 * column, and files without the later columns. The rest cover locking by the store and by other
 * connections within kSettingsLockWaitMs, damaged files and the mode of a created file.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <tuple>

#include <gmock/gmock.h>

#include "settings/settings_columns.h"
#include "settings/settings_schema.h"
#include "tests/settings/settings_file_fixture.h"

namespace tervona::settings {
namespace {

using SettingsStore = SettingsFileFixture;

// A value of every column that differs from its initial one.
Settings changedSettings() {
    Settings settings = Settings::initial();
    // n counts from 1 in settingsColumns order, which gives every column its own value. tb_red is
    // the first column, so it gets 101, the value later tests look for after a save.
    int n = 0;
    for (const SettingsColumn& column : settingsColumns()) {
        ++n;
        switch (column.form) {
        case StoredForm::Integer: settings.set(column.name, std::to_string(100 + n)); break;
        case StoredForm::Text: settings.set(column.name, "值 \"" + std::to_string(n) + "\"\\"); break;
        // Flipping what flag() reads guarantees each flag differs from its initial value; Flag
        // columns take "0"/"1", YesNo columns "True"/"False".
        case StoredForm::Flag: settings.set(column.name, settings.flag(column.name) ? "0" : "1"); break;
        case StoredForm::YesNo: settings.set(column.name, settings.flag(column.name) ? "False" : "True"); break;
        }
    }
    return settings;
}

TEST_F(SettingsStore, EveryReadColumnComesBackAsWrittenInItsColumnType) {
    const Settings written = changedSettings();
    ASSERT_NO_THROW(writeSettingsFile(file(), written));
    const StoredSettings read = readSettingsFile(file());
    // loadSteps equal to the size of the load order means the read applied every loaded column and
    // did not stop early.
    EXPECT_EQ(read.loadSteps, settingsLoadOrder().size());
    for (const SettingsColumn& column : settingsColumns()) {
        const std::string name(column.name);
        // exfile is written but never read back: the read keeps its initial value.
        const std::string expected = column.loadStep > 0 ? written.get(name) : std::string(column.initial);
        EXPECT_EQ(read.values.get(name), expected) << name;
        // YesNo columns hold "True"/"False" in Settings but are stored as integers, so their
        // storage class is checked together with Integer columns.
        const char* type = column.form == StoredForm::Integer || column.form == StoredForm::YesNo
                               ? "integer" : "text";
        EXPECT_EQ(storedType(name), type) << name;
    }
    EXPECT_EQ(stored("exfile"), written.get("exfile"));
    // cb_OfficeExcel starts true, so changedSettings sets "False", and its raw stored form is the
    // integer 0.
    EXPECT_EQ(stored("cb_OfficeExcel"), "0");
}

struct TextCase {
    const char* what;
    std::string text;
};

class StoredText : public SettingsFileFixture, public ::testing::WithParamInterface<TextCase> {};

// Texts that would break or rewrite a statement pasted together from quoted texts.
TEST_P(StoredText, ComesBackUnchangedAndLeavesTheOtherColumnsAlone) {
    Settings settings = Settings::initial();
    settings.set("edt_note", GetParam().text);
    settings.set("label_logo", GetParam().text);
    ASSERT_NO_THROW(writeSettingsFile(file(), settings));
    EXPECT_EQ(stored("edt_note"), GetParam().text);
    const StoredSettings read = readSettingsFile(file());
    EXPECT_EQ(read.values.get("edt_note"), GetParam().text);
    EXPECT_EQ(read.values.get("label_logo"), GetParam().text);
    // edt_start and tb_red keep their initial values. This shows that a text such as x",
    // tb_red="255 did not reach other columns, although pasted between double quotes it would set
    // tb_red to 255.
    EXPECT_EQ(read.values.get("edt_start"), "ABC0000000000001");
    EXPECT_EQ(read.values.get("tb_red"), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredText,
    ::testing::Values(TextCase{"double quotes", "他说\"你好\""},
                      TextCase{"quote then assignment", "x\", tb_red=\"255"},
                      TextCase{"statement end", "\"; DROP TABLE qrcode; --"},
                      TextCase{"single quotes", "it's 'quoted'"},
                      TextCase{"backslashes", "C:\\标签\\logo.png\\"},
                      TextCase{"line breaks", "第一行\r\n第二行\nthird\r"},
                      TextCase{"empty", ""},
                      TextCase{"blanks kept", "  1 "},
                      TextCase{"question mark and colon", "?1 :name @x $y"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // gtest names may hold only letters, digits and underscores, so "question mark and colon"
        // becomes question_mark_and_colon.
        for (char& c : name) if (c == ' ') c = '_';
        return name;
    });

struct RawCase {
    const char* column;
    const char* sqlValue;
    const char* read;
};

class RawStoredValue : public SettingsFileFixture, public ::testing::WithParamInterface<RawCase> {};

// What the load hands to the controls is the stored value in its form, unchecked.
TEST_P(RawStoredValue, ReadsInItsStoredForm) {
    // sqlValue is pasted as raw SQL, so a case can store NULL, quoted text with blanks or a number
    // outside what the column normally holds.
    ASSERT_TRUE(sql(std::string("UPDATE qrcode SET \"") + GetParam().column + "\"=" +
                    GetParam().sqlValue + " WHERE id=1"));
    const StoredSettings read = readSettingsFile(file());
    EXPECT_EQ(read.values.get(GetParam().column), GetParam().read);
}

// These cases show what a NULL reads as in each form: "" for a text flag, "0" for an integer and
// "False" for cb_OfficeExcel. An integer too big for int is clamped, so 4294967296 reads as
// 2147483647. cb_note's 'true' and ' 1' come through exactly as stored.
INSTANTIATE_TEST_SUITE_P(
    Values, RawStoredValue,
    ::testing::Values(RawCase{"cb_note", "'true'", "true"}, RawCase{"cb_note", "' 1'", " 1"},
                      RawCase{"cb_note", "NULL", ""}, RawCase{"tb_red", "300", "300"},
                      RawCase{"rg_dir", "-3", "-3"}, RawCase{"cb_size", "NULL", "0"},
                      RawCase{"cb_codetype", "4294967296", "2147483647"},
                      RawCase{"cb_OfficeExcel", "0", "False"},
                      RawCase{"cb_OfficeExcel", "NULL", "False"},
                      RawCase{"cb_OfficeExcel", "1", "True"},
                      RawCase{"edt_note", "NULL", ""}, RawCase{"edt_size_w", "123", "123"}));

TEST_F(SettingsStore, EmptyTableReadsEmptyValuesAndTheSaveAddsNoRow) {
    // With the only row deleted, each loaded column reads as the empty value of its form, and the
    // read still counts every step.
    ASSERT_TRUE(sql("DELETE FROM qrcode"));
    const StoredSettings read = readSettingsFile(file());
    EXPECT_EQ(read.loadSteps, settingsLoadOrder().size());
    for (const SettingsColumn* column : settingsLoadOrder()) {
        const char* empty = column->form == StoredForm::Integer ? "0"
                            : column->form == StoredForm::YesNo ? "False" : "";
        EXPECT_EQ(read.values.get(column->name), empty) << column->name;
    }
    EXPECT_NO_THROW(writeSettingsFile(file(), changedSettings()));
    EXPECT_EQ(stored("tb_red"), "<none>");
}

TEST_F(SettingsStore, MissingFileIsNeitherReadNorCreated) {
    std::filesystem::remove(file());
    // A removed file makes both read and write throw. The empty folder afterwards shows the write
    // did not create a new database in its place.
    EXPECT_THROW(readSettingsFile(file()), SettingsFileError);
    EXPECT_THROW(writeSettingsFile(file(), Settings::initial()), SettingsFileError);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_TRUE(std::filesystem::is_empty(folder()));
}

TEST_F(SettingsStore, MissingTableIsAFailureAndStaysMissing) {
    ASSERT_TRUE(sql("DROP TABLE qrcode"));
    EXPECT_THROW(readSettingsFile(file()), SettingsFileError);
    EXPECT_THROW(writeSettingsFile(file(), Settings::initial()), SettingsFileError);
    // "<error>" means the SELECT still fails to prepare, so the failed save did not create the
    // table again.
    EXPECT_EQ(stored("tb_red"), "<error>");
}

TEST_F(SettingsStore, MissingColumnEndsTheReadThereAndFailsTheSave) {
    // tb_red is given a value before cb_pos is dropped, so the test can see that the partial read
    // got as far as an earlier column.
    ASSERT_TRUE(sql("UPDATE qrcode SET tb_red=7; ALTER TABLE qrcode DROP COLUMN cb_pos"));
    const StoredSettings read = readSettingsFile(file());
    EXPECT_EQ(read.loadSteps, 50u);  // cb_pos is the 51st column the load applies
    EXPECT_EQ(read.values.get("tb_red"), "7");
    EXPECT_THROW(writeSettingsFile(file(), changedSettings()), SettingsFileError);
    // tb_red still holds 7, not changedSettings' 101, so the save that failed wrote none of its
    // values.
    EXPECT_EQ(stored("tb_red"), "7");
}

// Files from before verification, the run report, the start item, the
// lowest grade, the duplicate guard and GS1 data.
const char* const kColumnsAddedLater[] = {"cb_verify", "cb_report", "edt_from", "cb_min_grade", "cb_norepeat",
                                            "edt_from_source", "cb_gs1", "cb_gs1_text"};

class FileFromBefore : public SettingsFileFixture {
protected:
    void SetUp() override {
        SettingsFileFixture::SetUp();
        // Distinctive old values, including a non-default code page, let the tests check that
        // dropping the later columns keeps the other columns' data.
        ASSERT_TRUE(sql("UPDATE qrcode SET tb_red=7, edt_note='旧备注', codepage='BIG5'"));
        for (const char* column : kColumnsAddedLater)
            ASSERT_TRUE(sql(std::string("ALTER TABLE qrcode DROP COLUMN ") + column));
        // hasColumn runs a SELECT of the column, which fails once the column is gone, so this
        // confirms the drops worked.
        ASSERT_FALSE(hasColumn("cb_verify"));
    }
    bool hasColumn(const std::string& name) const { return sql("SELECT " + name + " FROM qrcode"); }
};

TEST_F(FileFromBefore, LoadsTheNewColumnsAtTheirInitialValues) {
    const StoredSettings read = readSettingsFile(file());
    EXPECT_EQ(read.loadSteps, settingsLoadOrder().size());
    EXPECT_EQ(read.values.get("tb_red"), "7");
    EXPECT_EQ(read.values.get("codepage"), "BIG5");
    EXPECT_EQ(read.values.get("cb_verify"), "0");
    EXPECT_EQ(read.values.get("cb_report"), "0");
    EXPECT_EQ(read.values.get("edt_from"), "1");
    EXPECT_EQ(read.values.get("cb_min_grade"), "3");  // D
    EXPECT_EQ(read.values.get("cb_norepeat"), "0");  // the guard is off until asked for
    EXPECT_EQ(read.values.get("edt_from_source"), "");
    EXPECT_EQ(read.values.get("cb_gs1"), "0");  // content is made as it is until GS1 is asked for
    EXPECT_EQ(read.values.get("cb_gs1_text"), "0");
}

TEST_F(FileFromBefore, GainsThemOnSaveAndEveryOtherColumnIsWrittenAsBefore) {
    const Settings written = changedSettings();
    ASSERT_NO_THROW(writeSettingsFile(file(), written));
    for (const SettingsColumn& column : settingsColumns())
        EXPECT_EQ(stored(std::string(column.name)), column.form == StoredForm::YesNo ? "0" : written.get(column.name))
            << column.name;
    // edt_from holds digits such as "1" but is added as a text column, so its storage class is
    // text.
    EXPECT_EQ(storedType("edt_from"), "text");
    const StoredSettings read = readSettingsFile(file());
    for (const char* column : kColumnsAddedLater) EXPECT_EQ(read.values.get(column), written.get(column)) << column;
}

TEST_F(FileFromBefore, ASaveThatFailsAddsNoColumn) {
    ASSERT_TRUE(sql("ALTER TABLE qrcode DROP COLUMN cb_pos"));
    EXPECT_THROW(writeSettingsFile(file(), changedSettings()), SettingsFileError);
    // The save fails on the missing cb_pos, and none of the later columns is left behind, so
    // adding them fails or succeeds together with the update.
    for (const char* column : kColumnsAddedLater) EXPECT_FALSE(hasColumn(column)) << column;
    EXPECT_EQ(stored("tb_red"), "7");
}

TEST_F(SettingsStore, NothingElseReadsOrWritesTheFileWhileALoadOrSaveHoldsIt) {
    {
        // Once read, the open SettingsFile keeps its hold on the file until `held` leaves the
        // block: another connection gets SQLITE_BUSY even on a plain read, and a second
        // readSettingsFile throws.
        SettingsFile held = SettingsFile::open(file());
        ASSERT_NO_THROW(held.read());
        SqliteDatabase other = connect();
        ASSERT_TRUE(other);
        EXPECT_FALSE(executeStatement(other.get(), "SELECT count(*) FROM qrcode"));
        EXPECT_EQ(sqlite3_errcode(other.get()), SQLITE_BUSY);
        EXPECT_FALSE(executeStatement(other.get(), "UPDATE qrcode SET tb_red=9"));
        EXPECT_THROW(readSettingsFile(file()), SettingsFileError);
        // The holder can still write through its own handle while others stay shut out, as the
        // next SELECT shows.
        EXPECT_NO_THROW(held.update(changedSettings()));
        EXPECT_FALSE(executeStatement(other.get(), "SELECT count(*) FROM qrcode"));
    }
    EXPECT_EQ(stored("tb_red"), "101");  // released on close, with the update in
}

struct Holder {
    const char* what;
    const char* sql;
};

class HeldByAnotherProgram : public SettingsFileFixture, public ::testing::WithParamInterface<Holder> {};

TEST_P(HeldByAnotherProgram, LoadAndSaveFailAfterTheWaitNamingFileAndReasonAndTheRowKeepsItsValues) {
    SqliteDatabase other = connect();
    ASSERT_TRUE(other);
    // Either holder leaves a transaction open on its own connection, "reading" with the shared
    // lock from its SELECT. Each is enough to make the load and the save fail once the wait runs
    // out.
    ASSERT_TRUE(executeStatement(other.get(), GetParam().sql));
    EXPECT_THAT([&] { readSettingsFile(file()); },
                ::testing::ThrowsMessage<SettingsFileError>(::testing::AllOf(
                    ::testing::HasSubstr(file().string()), ::testing::HasSubstr("locked"))));
    EXPECT_THROW(writeSettingsFile(file(), changedSettings()), SettingsFileError);
    // The holder is closed first so that stored's own connection is not blocked as well. The
    // initial tb_red and edt_note then show that the failed save changed nothing.
    other.reset();
    EXPECT_EQ(stored("tb_red"), "0");
    EXPECT_EQ(stored("edt_note"), "文件名，内容概述等");
}

INSTANTIATE_TEST_SUITE_P(
    Holders, HeldByAnotherProgram,
    ::testing::Values(Holder{"writing", "BEGIN EXCLUSIVE"},
                      Holder{"reading", "BEGIN; SELECT count(*) FROM qrcode"}),
    [](const auto& info) { return std::string(info.param.what); });

enum class Access { Load, Save };

class BriefHold : public SettingsFileFixture,
                  public ::testing::WithParamInterface<std::tuple<Holder, Access>> {};

// A hold shorter than the wait: the load and the save wait for it instead of
// failing, so a start does not lose the settings to a backup or an editor.
TEST_P(BriefHold, IsWaitedFor) {
    const auto& [holder, access] = GetParam();
    SqliteDatabase other = connect();
    ASSERT_TRUE(other);
    ASSERT_TRUE(executeStatement(other.get(), holder.sql));
    // The holder is released after a sixth of the store's wait, well before it runs out. `other`
    // is captured by reference, so the thread is joined before the test ends and `other` goes out
    // of scope.
    std::thread release([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettingsLockWaitMs / 6));
        other.reset();
    });
    if (access == Access::Save) {
        EXPECT_NO_THROW(writeSettingsFile(file(), changedSettings()));
        release.join();
        // After the join the holder is gone and stored can read; 101 shows that the save went
        // through after waiting.
        EXPECT_EQ(stored("tb_red"), "101");
    } else {
        EXPECT_NO_THROW(readSettingsFile(file()));
        release.join();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, BriefHold,
    ::testing::Combine(::testing::Values(Holder{"writing", "BEGIN EXCLUSIVE"},
                                         Holder{"reading", "BEGIN; SELECT count(*) FROM qrcode"}),
                       ::testing::Values(Access::Load, Access::Save)),
    [](const auto& info) {
        // Names join holder and access, for example writing_Save or reading_Load.
        return std::string(std::get<0>(info.param).what) +
               (std::get<1>(info.param) == Access::Save ? "_Save" : "_Load");
    });

struct DamagedCase {
    const char* what;
    std::function<void(const std::filesystem::path&)> damage;
    const char* reason;  // part of SQLite's or the store's reason
    const char* sentence;  // what the operator reads first: what happened, what to do
};

class DamagedFile : public SettingsFileFixture, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, FailsTheLoadAndTheSaveNamingFileAndReasonAndIsLeftAsItWas) {
    GetParam().damage(file());
    std::error_code error;
    // The error_code overload keeps a folder or a failed status check from throwing. The size is
    // taken only for a regular file, so the end of the test can show the save did not rewrite it.
    const bool regular = std::filesystem::is_regular_file(file(), error);
    const auto size = regular ? std::filesystem::file_size(file()) : 0;
    EXPECT_THAT([&] { readSettingsFile(file()); },
                ::testing::ThrowsMessage<SettingsFileError>(::testing::AllOf(
                    ::testing::HasSubstr(file().string()), ::testing::HasSubstr(GetParam().reason),
                    ::testing::HasSubstr(GetParam().sentence))));
    // The save must fail as well, not write a fresh database over the damaged file.
    EXPECT_THROW(writeSettingsFile(file(), changedSettings()), SettingsFileError);
    if (regular) EXPECT_EQ(std::filesystem::file_size(file()), size);
}

void truncateTo(const std::filesystem::path& path, std::uintmax_t size) {
    std::filesystem::resize_file(path, size);
}

// SQLite opens a zero-byte file as an empty database, so the reason is "no such table". Cutting
// the file to 1500 bytes should give "malformed", and 4096 'x' bytes "not a database". A folder
// gives the store's own reason.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedFile,
    ::testing::Values(
        DamagedCase{"zero_bytes", [](const auto& p) { truncateTo(p, 0); }, "no such table",
                    "文件里没有本程序的设置表，不是本程序的设置文件，请选择正确的设置文件。"},
        DamagedCase{"truncated", [](const auto& p) { truncateTo(p, 1500); }, "malformed", "设置文件已损坏，请从备份恢复。"},
        DamagedCase{"not_a_database",
                    [](const auto& p) { std::ofstream(p, std::ios::trunc) << std::string(4096, 'x'); },
                    "not a database", "这不是本程序的设置文件，或文件已损坏，请选择正确的设置文件或从备份恢复。"},
        DamagedCase{"a_folder",
                    [](const auto& p) {
                        std::filesystem::remove(p);
                        std::filesystem::create_directory(p);
                    },
                    "不是普通文件", "不是普通文件"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SettingsStore, MadeFileIsPrivateAndAnExistingOneIsNeverReplaced) {
    struct stat status {};
    ASSERT_EQ(::stat(file().c_str(), &status), 0);
    // Masking with 07777 also keeps the setuid, setgid and sticky bits, so a created file must be
    // exactly 0600.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(stored("id"), "1");
    ASSERT_TRUE(sql("UPDATE qrcode SET edt_note='operator'"));
    // createSettingsFile returns false for an existing file and keeps the operator's edit, and
    // does the same for a file that is not a database.
    EXPECT_FALSE(createSettingsFile(file(), Settings::initial()));
    EXPECT_EQ(stored("edt_note"), "operator");
    const auto other = folder() / "other.mdb";
    std::ofstream(other) << "not a database";
    EXPECT_FALSE(createSettingsFile(other, Settings::initial()));
    EXPECT_THROW(readSettingsFile(other), SettingsFileError);
    EXPECT_THROW(writeSettingsFile(other, Settings::initial()), SettingsFileError);
    std::ifstream in(other);
    std::string content;
    std::getline(in, content);
    // The first line still being the original text shows that neither the failed create nor the
    // failed read or write touched the file.
    EXPECT_EQ(content, "not a database");
}

// The build puts the settings file beside the program.
TEST(ProgramSettingsFile, IsPrivateAndHoldsEveryColumnOfRowOne) {
    const char* bin = std::getenv("TERVONA_BIN_DIR");
    // The test is skipped when the variable is unset or empty, so running the test binary directly
    // does not need the built settings file.
    if (!bin || !*bin) GTEST_SKIP() << "run through ctest";
    const std::filesystem::path path = std::filesystem::path(bin) / "config.mdb";
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    const StoredSettings read = readSettingsFile(path);
    EXPECT_EQ(read.loadSteps, settingsLoadOrder().size());
}

}  // namespace
}  // namespace tervona::settings
