// tervona-cli batch and items, run as the operator's scripts run them: the
// files listed are the files written, and they scan as the items say.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "tests/cli/cli_run.h"
#include "tests/label/symbol_readers.h"

namespace {

using tervona::cli::testing::CliRun;

// Runs tervona-cli with these arguments; the result carries the exit code, stderr as err, and
// stdout split into lines.
CliRun cli(const QStringList& args) { return tervona::cli::testing::runCli(args); }

// Each test gets its own temporary folder: input files are written at its top level, and pictures
// go into its "out" subfolder.
class BatchCommand : public ::testing::Test {
protected:
    // Every run finds its binaries through TERVONA_BIN_DIR, so the test stops at once if it is
    // unset.
    void SetUp() override { ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR")); }
    // Writes the bytes exactly as given, with no newline conversion, and returns the full path to
    // pass as an argument; EXPECT is used because ASSERT cannot return a QString.
    QString file(const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // mkpath succeeds when the folder already exists, so repeated calls, one per argument in the
    // failure cases, return the same folder.
    QString outDir() {
        QDir(dir.path()).mkpath("out");
        return dir.filePath("out");
    }
    // Hidden is included so dot-named files, such as a picture named ".png" or a leftover
    // temporary, are counted too; the list is sorted by name.
    QStringList written() const { return QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Returns the one decoded text, or a marker such as "<0 symbols>", so a picture that decodes
    // to zero or several symbols shows up in the failure message.
    static std::string scanned(const QString& path) {
        const std::vector<std::string> codes = tervona::label::testing::readQrCodes(QImage(path));
        return codes.size() == 1 ? codes[0] : "<" + std::to_string(codes.size()) + " symbols>";
    }
    QTemporaryDir dir;
};

// The trailing digits are incremented and may grow: ABC0000009999999 plus one becomes
// ABC00000010000000, one character longer. After the three paths comes one summary line.
TEST_F(BatchCommand, SerialRunListsEveryFileInOrderAndEachScansAsItsName) {
    const QString out = outDir();
    const CliRun run = cli({"batch", "--serial", "ABC0000009999998", "--qty", "3", "--out-dir", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList names = {"ABC0000009999998", "ABC0000009999999", "ABC00000010000000"};
    ASSERT_EQ(run.lines.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(run.lines[i], out + "/" + names[i] + ".png");
        EXPECT_EQ(scanned(run.lines[i]), names[i].toStdString());
    }
    EXPECT_EQ(run.lines[3], "items 3");
    // Progress of the form "n / total" is expected only when stderr is a terminal, and here it is
    // a pipe.
    EXPECT_TRUE(run.err.isEmpty() || !run.err.contains(" / ")) << "progress only on a terminal";
}

// Four CRLF content lines and notes "same", "same" and an empty line: the second "same" gets an
// underscore and nine digits, and item 4 has no note line, so it is named by its 1-based position.
TEST_F(BatchCommand, TextRunNamesByNotesAndNeverOverwrites) {
    const QString out = outDir();
    const QString content = file("content.txt", "one\r\ntwo\r\nthree\r\nfour");
    const QString notes = file("notes.txt", "same\r\nsame\r\n\r\n");
    const CliRun run = cli({"batch", "--text-file", content, "--notes-file", notes, "--out-dir", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 5);
    EXPECT_EQ(run.lines[0], out + "/same.png");
    EXPECT_TRUE(QRegularExpression("/same_\\d{9}\\.png$").match(run.lines[1]).hasMatch()) << run.lines[1].toStdString();
    EXPECT_EQ(run.lines[2], out + "/.png");  // an empty note line names no picture
    EXPECT_EQ(run.lines[3], out + "/4.png");
    EXPECT_EQ(run.lines[4], "items 4");
    const char* contents[] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scanned(run.lines[i]), contents[i]);
    // Four files for four paths, so the repeated name did not replace the first picture.
    EXPECT_EQ(written().size(), 4);
}

// The first run writes S1.png and S2.png; in the second run the name S1 is taken, so it gets a
// suffix, and all four files remain.
TEST_F(BatchCommand, SecondRunIntoTheSameFolderKeepsTheFirstRunsFiles) {
    const QString out = outDir();
    ASSERT_EQ(cli({"batch", "--serial", "S1", "--qty", "2", "--out-dir", out}).exitCode, 0);
    const CliRun again = cli({"batch", "--serial", "S1", "--qty", "2", "--out-dir", out});
    ASSERT_EQ(again.exitCode, 0);
    EXPECT_TRUE(QRegularExpression("/S1_\\d{9}\\.png$").match(again.lines[0]).hasMatch());
    EXPECT_EQ(written().size(), 4);
}

// Code type 10 cannot hold the Chinese item, so the run stops at item 2 with status 1. Item 1
// stays written and listed, and item 3 is never tried. The message names the item number and its
// content.
TEST_F(BatchCommand, LabelThatCannotBeMadeEndsWithStatus1AndEarlierFilesStay) {
    const QString out = outDir();
    const QString content = file("content.txt", QStringLiteral("ABC\r\n汉字\r\nDEF").toUtf8());
    const CliRun run = cli({"batch", "--text-file", content, "--set", "cb_codetype=10", "--out-dir", out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.lines, QStringList{out + "/1.png"});
    EXPECT_EQ(written(), QStringList{"1.png"});
    EXPECT_TRUE(run.err.contains(QStringLiteral("第 2 个二维码无法生成"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("内容：汉字")));
}

struct FailureCase {
    const char* name;
    // After "batch"; OUT is replaced by the output folder, CONTENT by a
    // content file of one line, ZEROCOPIES by a workbook whose rows all have
    // copies 0, FIFO by a named pipe.
    QStringList args;
    // Status 2 goes with usage errors and status 1 with inputs that are refused, as the cases
    // below show.
    int exitCode;
    const char* message;  // part of stderr
};

// Inherits the folder helpers, so placeholder files are created in this test's own folder.
class BatchCommandFailure : public BatchCommand, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(BatchCommandFailure, EndsWithItsStatusAndMessage) {
    QStringList args = {"batch"};
    // Each argument is taken by value so that the placeholders can be replaced without changing
    // the shared parameter.
    for (QString arg : GetParam().args) {
        if (arg == "CONTENT") arg = file("content.txt", "A\r\n");
        // Two rows whose last field, the copies, is 0.
        if (arg == "ZEROCOPIES") arg = file("zero.csv", "A1,a,,0\nB2,b,,0\n");
        if (arg == "FIFO") {
            arg = dir.filePath("pipe");
            // Creates a named pipe in place of a regular file, so the type check has to refuse it
            // without blocking on a read.
            EXPECT_EQ(::mkfifo(QFile::encodeName(arg).constData(), 0600), 0);
        }
        // OUT is also replaced inside a longer argument, so "OUT/none" becomes a missing subfolder
        // of the existing output folder.
        args << arg.replace("OUT", outDir());
    }
    const CliRun run = cli(args);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    // Every case is refused before any picture is written.
    EXPECT_TRUE(written().isEmpty());
}

// Argument checks come before file checks: TwoSources names the nonexistent file "x" and still
// ends with status 2. With cb_a4_rows=1 and cb_a4_cols=1 the sheet has 2 rows and 2 columns, so
// start row 3 lies outside it. A --from beyond every item, or after every chosen item, is status 1
// and not a usage error.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchCommandFailure,
    ::testing::Values(
        FailureCase{"NoTrailingDigits", {"--serial", "ABC", "--qty", "3", "--out-dir", "OUT"}, 1, "末尾0位不是纯数字，无法递增"},
        FailureCase{"EmptySerial", {"--serial", "", "--qty", "3", "--out-dir", "OUT"}, 1, "起始编号是空的"},
        FailureCase{"OutputFolderIsAFile", {"--serial", "A1", "--qty", "3", "--out-dir", "/dev/null"}, 1,
                    "是一个文件，不是文件夹"},
        FailureCase{"MissingOutputFolder", {"--serial", "A1", "--qty", "3", "--out-dir", "OUT/none"}, 1, "输出文件夹不存在"},
        FailureCase{"MissingTextFile", {"--text-file", "/nonexistent.txt", "--out-dir", "OUT"}, 1, "找不到文件“/nonexistent.txt”"},
        FailureCase{"FolderAsTextFile", {"--text-file", "OUT", "--out-dir", "OUT"}, 1, "是文件夹，不是文件"},
        FailureCase{"FifoAsTextFile", {"--text-file", "FIFO", "--out-dir", "OUT"}, 1, "不是普通文件"},
        FailureCase{"MissingNotesFile", {"--text-file", "CONTENT", "--notes-file", "/nonexistent.txt", "--out-dir", "OUT"}, 1,
                    "找不到文件“/nonexistent.txt”"},
        FailureCase{"FolderAsNotesFile", {"--text-file", "CONTENT", "--notes-file", "OUT", "--out-dir", "OUT"}, 1, "是文件夹，不是文件"},
        FailureCase{"FifoAsNotesFile", {"--text-file", "CONTENT", "--notes-file", "FIFO", "--out-dir", "OUT"}, 1, "不是普通文件"},
        FailureCase{"DeviceAsWorkbook", {"--workbook", "/dev/null", "--out-dir", "OUT"}, 1, "不是普通文件"},
        FailureCase{"NoSource", {"--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"TwoSources", {"--serial", "A1", "--qty", "1", "--text-file", "x", "--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"WorkbookAndTextFile", {"--workbook", "w.xlsx", "--text-file", "x", "--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"WorkbookAndSerial", {"--workbook", "w.xlsx", "--serial", "A1", "--qty", "1", "--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"MissingWorkbook", {"--workbook", "/nonexistent.xlsx", "--out-dir", "OUT"}, 1, "找不到文件“/nonexistent.xlsx”"},
        FailureCase{"QuantityTooLarge", {"--serial", "A1", "--qty", "100000", "--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"QuantityNotANumber", {"--serial", "A1", "--qty", "5x", "--out-dir", "OUT"}, 2, "usage"},
        FailureCase{"NoOutput", {"--serial", "A1", "--qty", "1"}, 2, "usage"},
        FailureCase{"BothOutputs", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--print"}, 2, "usage"},
        FailureCase{"BadStartCell", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--start", "0,1"}, 2, "usage"},
        FailureCase{"UnknownColumn", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--set", "nope=1"}, 2, "usage"},
        FailureCase{"BadArgumentSaysWhatInChinese", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--from", "x"}, 2,
                    "参数 --from 不认识、缺少值或值不在范围内"},
        FailureCase{"StartWithoutTheA4Sheet", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--start", "1,1"}, 2,
                    "--start 只用于A4纸整页排版"},
        FailureCase{"StartWithoutTheA4SheetWhenPrinting", {"--serial", "A1", "--qty", "1", "--print", "--start", "1,1"}, 2,
                    "--start 只用于A4纸整页排版"},
        FailureCase{"ReportOfA4Sheets", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--set", "cb_a4=1", "--report"}, 2,
                    "--report 列出生成的标签图片文件"},
        FailureCase{"ReportOfAPrint", {"--serial", "A1", "--qty", "1", "--print", "--report"}, 2,
                    "--report 列出生成的标签图片文件"},
        FailureCase{"StartOutsideTheSheet", {"--serial", "A1", "--qty", "1", "--out-dir", "OUT", "--set", "cb_a4=1",
                    "--set", "cb_a4_rows=1", "--set", "cb_a4_cols=1", "--start", "3,1"}, 2,
                    "开始位置第 3 行第 1 列不在A4纸上：这张纸只有 2 行 2 列"},
        FailureCase{"FromBeyondTheLastItem", {"--serial", "A1", "--qty", "3", "--out-dir", "OUT", "--from", "50"}, 1,
                    "从第 50 个开始，但数据源只有 3 个，没有生成任何标签。"},
        FailureCase{"FromAfterEveryChosenItem",
                    {"--serial", "A1", "--qty", "5", "--out-dir", "OUT", "--items", "1-2", "--from", "3"}, 1,
                    "从第 3 个开始，但所选的项目都在它之前，没有生成任何标签。"},
        FailureCase{"CopiesZeroThroughout", {"--workbook", "ZEROCOPIES", "--out-dir", "OUT"}, 1,
                    "所选项目的份数都为 0，没有生成任何标签。"}),
    [](const auto& info) { return std::string(info.param.name); });

// TERVONA_WORKBOOK_FIXTURES is a string literal, joined with "/" at compile time.
QString workbookFixture(const QString& name) { return QStringLiteral(TERVONA_WORKBOOK_FIXTURES "/") + name; }

class WorkbookBatchCommand : public BatchCommand, public ::testing::WithParamInterface<const char*> {};

// The first rows of these fixtures show the same texts in either format (the
// xls reader shows numbers by their General format, so it is left out here).
TEST_P(WorkbookBatchCommand, EveryRowBecomesALabelThatScansAsItsDisplayedContent) {
    const QString out = outDir();
    const CliRun run = cli({"batch", "--workbook", workbookFixture(GetParam()), "--out-dir", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_FALSE(run.lines.isEmpty());
    // The last line has the form "items N"; mid(6) skips "items " to read N, and N must equal the
    // number of files written.
    const QString summary = run.lines.last();
    ASSERT_TRUE(summary.startsWith("items ")) << summary.toStdString();
    const int count = summary.mid(6).toInt();
    EXPECT_GE(count, 16);
    EXPECT_EQ(written().size(), count);
    // Each pair is a picture name and the text its code must scan as. n02 and n03 show that the
    // displayed text, with separators and percent sign, is encoded and not the raw number.
    const std::pair<const char*, const char*> labels[] = {
        {"n01.png", "ABC123"},           {"n02.png", "1,234,567.89"},         {"n03.png", "12.34%"},
        {"n09.png", "line1\r\nline2\r\nline3"}, {"n10.png", "blanks around"}, {"中文名.png", "\xEF\xBB\xBF中文内容"},
        {"dup.png", "dup-1"},            {"a_b_c.png", "slash"}};
    // Content beyond ASCII is encoded as UTF-8 with its mark, as in every label.
    for (const auto& [name, content] : labels)
        EXPECT_EQ(scanned(out + "/" + QString::fromUtf8(name)), content) << name;
    // The second "dup" keeps the first and gets a time suffix.
    const QStringList duplicates = written().filter(QRegularExpression("^dup_\\d{9}\\.png$"));
    // Exactly one suffixed copy: the first "dup" row keeps the plain name.
    ASSERT_EQ(duplicates.size(), 1) << written().join(", ").toStdString();
    EXPECT_EQ(scanned(out + "/" + duplicates[0]), "dup-2");
}

// substr(6) removes "cases." so the instances are named xlsx and ods.
INSTANTIATE_TEST_SUITE_P(Formats, WorkbookBatchCommand, ::testing::Values("cases.xlsx", "cases.ods"),
                         [](const auto& info) { return std::string(info.param).substr(6); });

TEST_F(BatchCommand, UnreadableWorkbookIsRefusedWithItsReasonAndWritesNothing) {
    // A file named .xlsx that cannot be read as a workbook: the run fails with the reader's reason
    // and writes nothing.
    const QString damaged = file("damaged.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x'));
    const CliRun run = cli({"batch", "--workbook", damaged, "--out-dir", outDir()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("表格调用出错！\n该表格文件")))
        << run.err.toStdString();
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(BatchCommand, WorkbookWithoutAFirstRowMakesNothingAndSaysWhy) {
    // A two-row CSV whose first row has an empty second field; the run refuses with status 1 and
    // writes nothing.
    const CliRun run = cli({"batch", "--workbook", file("rows.csv", "content,\nb,2\n"), "--out-dir", outDir()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("无法生成二维码，请检查Excel文件。"))) << run.err.toStdString();
    EXPECT_TRUE(written().isEmpty());
}

// No items is a success: the only output is the summary with count 0.
TEST_F(BatchCommand, EmptyContentFileMakesNothingAndSucceeds) {
    const CliRun run = cli({"batch", "--text-file", file("empty.txt", ""), "--out-dir", outDir()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{"items 0"});
}

TEST_F(BatchCommand, QuantityZeroMakesNothingAndSucceeds) {
    const CliRun run = cli({"batch", "--serial", "A1", "--qty", "0", "--out-dir", outDir()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines, QStringList{"items 0"});
}

// Each line holds the 1-based index, the content with tab written as \t and backslash as \\, the
// file name stem, the note action and the copies. The note "n/1" gives the name n_1; the empty
// note gives an empty name and "set:"; item 3 has no note line, so its name is its index and its
// action is "clear".
TEST_F(BatchCommand, ItemsListsWhatARunWouldMakeWithFieldsEscaped) {
    const QString content = file("content.txt", "a\tb\\c\r\nplain\r\nthird");
    const QString notes = file("notes.txt", "n/1\r\n\r\n");
    const CliRun run = cli({"items", "--text-file", content, "--notes-file", notes});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines, QStringList({"1\ta\\tb\\\\c\tn_1\tset:n/1\t1", "2\tplain\t\tset:\t1", "3\tthird\t3\tclear\t1"}));
}

// With cb_autonote and notebits=3, each note is set to the last three digits (001, 002). Without
// it the note is "keep" and "/" becomes "_" in the name. "ABC" has no digits to increment (status
// 1, nothing listed), a missing --qty is status 2, and items does not accept --out-dir.
TEST_F(BatchCommand, ItemsOfTheSerialCarryItsNotes) {
    const CliRun noted = cli({"items", "--serial", "ABC0000000000001", "--qty", "2", "--set", "cb_autonote=1",
                              "--set", "notebits=3"});
    EXPECT_EQ(noted.lines, QStringList({"1\tABC0000000000001\tABC0000000000001\tset:001\t1",
                                        "2\tABC0000000000002\tABC0000000000002\tset:002\t1"}));
    const CliRun kept = cli({"items", "--serial", "A/B001", "--qty", "1"});
    EXPECT_EQ(kept.lines, QStringList{"1\tA/B001\tA_B001\tkeep\t1"});
    const CliRun refused = cli({"items", "--serial", "ABC", "--qty", "1"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.lines.isEmpty());
    EXPECT_EQ(cli({"items", "--serial", "A1"}).exitCode, 2);
    EXPECT_EQ(cli({"items", "--serial", "A1", "--qty", "1", "--out-dir", "/tmp"}).exitCode, 2);
}

// Rows 1 and 4 share a name; row 2 asks for no label, row 3 is not chosen.
const QByteArray kCopiesWorkbook = "A1,dup,,2\nB2,b,,0\nC3,c\nD4,dup,,3\nE5,e,,\n";

TEST_F(BatchCommand, ItemsListsEachRowsCopies) {
    const CliRun run = cli({"items", "--workbook", file("copies.csv", kCopiesWorkbook)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // C3 has no copies field and E5 has an empty one, and both count as 1 copy; B2 keeps its 0.
    EXPECT_EQ(run.lines, QStringList({"1\tA1\tdup\tset:\t2", "2\tB2\tb\tset:\t0", "3\tC3\tc\tset:\t1",
                                      "4\tD4\tdup\tset:\t3", "5\tE5\te\tset:\t1"}));
}

// The range 4-9 runs past item 5, so it is cut to 4-5 with a warning. Items 1, 2, 4 and 5 are
// chosen, and their copies 2+0+3+1 make six labels.
TEST_F(BatchCommand, ChosenItemsAreMadeAsOftenAsTheirCopiesUnderFreeNames) {
    const QString out = outDir();
    const CliRun run =
        cli({"batch", "--workbook", file("copies.csv", kCopiesWorkbook), "--items", "1-2,4-9", "--out-dir", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("打印范围“4-9”超出最后一项"))) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 8) << run.lines.join('\n').toStdString();
    // Six labels were made (the "items" line counts labels, copies included).
    EXPECT_EQ(run.lines.mid(6), QStringList({"chosen 4 of 5", "items 6"}));
    const QStringList files = run.lines.mid(0, 6);
    EXPECT_EQ(files[0], out + "/dup.png");
    EXPECT_EQ(files[5], out + "/e.png");
    std::map<std::string, int> contents;
    for (const QString& path : files) {
        // Later copies of "dup" take a time suffix, and possibly a further counter when the suffix
        // is already taken, so the exact names are matched only by pattern.
        EXPECT_TRUE(QRegularExpression("/(dup(_\\d{9}(_\\d+)?)?|e)\\.png$").match(path).hasMatch()) << path.toStdString();
        ++contents[scanned(path)];
    }
    // Content is counted per label: A1 twice and D4 three times for their copies; B2 with 0 copies
    // makes none.
    EXPECT_EQ(contents, (std::map<std::string, int>{{"A1", 2}, {"D4", 3}, {"E5", 1}}));
    EXPECT_EQ(written().size(), 6);  // no file replaced another
}

struct ChoiceRefusal {
    const char* name;
    const char* items;
    int exitCode;
    const char* message;  // part of stderr
};

class BatchCommandChoiceRefusal : public BatchCommand, public ::testing::WithParamInterface<ChoiceRefusal> {};

TEST_P(BatchCommandChoiceRefusal, MakesNothingAndSaysWhy) {
    const CliRun run = cli({"batch", "--workbook", file("copies.csv", kCopiesWorkbook), "--items",
                            GetParam().items, "--out-dir", outDir()});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(GetParam().message))) << run.err.toStdString();
    EXPECT_TRUE(written().isEmpty());
}

// Malformed ranges are usage errors (status 2); "7-" is well formed but starts after item 5, so
// nothing is chosen and the status is 1.
INSTANTIATE_TEST_SUITE_P(
    Choices, BatchCommandChoiceRefusal,
    ::testing::Values(ChoiceRefusal{"Backwards", "5-3", 2, "打印范围“5-3”无效"},
                      ChoiceRefusal{"NotANumber", "abc", 2, "打印范围“abc”无效"},
                      ChoiceRefusal{"ItemZero", "0", 2, "打印范围“0”无效"},
                      ChoiceRefusal{"NothingInRange", "7-", 1, "打印范围内没有可生成的项目（共 5 项）"}),
    [](const auto& info) { return std::string(info.param.name); });

// A full run of 10 into "full" and a run from item 5 into "out": the resumed run makes items 5 to
// 10, which is 6 labels.
TEST_F(BatchCommand, FromMakesOnlyTheLaterItemsWithTheNamesAndContentsOfAFullRun) {
    const QString out = outDir();
    QDir(dir.path()).mkpath("full");
    const CliRun fullRun = cli({"batch", "--serial", "F001", "--qty", "10", "--out-dir", dir.filePath("full")});
    ASSERT_EQ(fullRun.exitCode, 0) << fullRun.err.toStdString();
    const CliRun resumed = cli({"batch", "--serial", "F001", "--qty", "10", "--out-dir", out, "--from", "5"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    EXPECT_EQ(resumed.lines.last(), "items 6 from 5 to 10");
    const QStringList fullFiles = QDir(dir.filePath("full")).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(fullFiles.size(), 10);
    // The names have equal width, so name order is item order and mid(4) drops F001 to F004.
    EXPECT_EQ(written(), fullFiles.mid(4));
    for (const QString& name : written())
        EXPECT_EQ(scanned(out + "/" + name), scanned(dir.filePath("full/" + name))) << name.toStdString();
}

TEST_F(BatchCommand, FromOutsideTheRangeIsRefused) {
    // Zero, a negative, a non-number and 2147483648, one past the largest 32-bit int, are all
    // usage errors.
    for (const char* from : {"0", "-1", "x", "2147483648"})
        EXPECT_EQ(cli({"batch", "--serial", "F001", "--qty", "3", "--out-dir", outDir(), "--from", from}).exitCode, 2)
            << from;
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(BatchCommand, VerifyStopsBeforeALabelThatDoesNotScanAndTheReportEndsBeforeIt) {
    const QString out = outDir();
    const QString content = file("content.txt", QStringLiteral("ABC\r\nDEF\r\nราคา 100\r\nGHI").toUtf8());
    // Code type 6 with the Thai item: --verify reads each label back, and the third does not scan,
    // so the run stops with status 1.
    const CliRun run = cli({"batch", "--text-file", content, "--set", "cb_codetype=6", "--set", "cb_note=0",
                            "--out-dir", out, "--verify", "--report"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("ราคา 100"))) << run.err.toStdString();
    const QStringList pictures = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
    // The label that failed the check is not kept, and item 4 is never made.
    EXPECT_EQ(pictures, QStringList({"1.png", "2.png"}));
    const QStringList reports = QDir(out).entryList({QStringLiteral("清单_*.csv")}, QDir::Files);
    ASSERT_EQ(reports.size(), 1);
    QFile report(out + "/" + reports[0]);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The byte order mark, then the rows up to the last file written.
    EXPECT_EQ(report.readAll(), QByteArray("\xEF\xBB\xBF") +
                                    QStringLiteral("序号,内容,备注,文件,校验,等级\r\n1,ABC,,1.png,通过,A\r\n"
                                                   "2,DEF,,2.png,通过,A\r\n").toUtf8());
}

TEST_F(BatchCommand, VerifyCountsLabelsNoReaderDecodes) {
    // GS1 Code One: the one kind of label our readers do not read back yet.
    const CliRun run = cli({"batch", "--serial", "(01)06901234567892(21)001", "--qty", "2", "--set", "cb_codetype=8",
                            "--set", "cb_gs1=1", "--out-dir", outDir(), "--verify"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Labels that no reader can check are counted in a message while the run still succeeds.
    EXPECT_TRUE(run.err.contains(QStringLiteral("有 2 个标签"))) << run.err.toStdString();
}

// What zbar reads in each cell of a sheet of rows x columns, row by row;
// "" for an empty cell.
std::vector<std::string> cellContents(const QImage& sheet, int rows, int columns) {
    std::vector<std::string> cells;
    // Integer division splits the sheet into equal cells; leftover pixels at the right and bottom
    // edges fall outside every cell.
    const int w = sheet.width() / columns;
    const int h = sheet.height() / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto codes = tervona::label::testing::readQrCodes(sheet.copy(c * w, r * h, w, h));
            // An empty cell decodes to nothing and is recorded as "", and more than one symbol is
            // recorded as "<several>".
            cells.push_back(codes.size() == 1 ? codes[0] : codes.empty() ? "" : "<several>");
        }
    return cells;
}

// With the A4 sheet chosen: sheet pictures only, named after their first
// label, each label in its cell.
class BatchSheetCommand : public BatchCommand {
protected:
    void SetUp() override {
        // Runs the base check first, then creates the output folder and a five-line LF content
        // file for every sheet test.
        BatchCommand::SetUp();
        out_ = outDir();
        file("content.txt", "one\ntwo\nthree\nfour\nfive\n");
    }
    QString out() const { return out_; }
    QString out_;
};

// Rows and columns are list positions: 1 is the second item, two cells.
const QStringList kTwoByTwo = {"--set", "cb_a4=1", "--set", "cb_a4_rows=1", "--set", "cb_a4_cols=1"};

// Four cells per sheet, so five labels make two sheets; each sheet is named after its first
// label's name (1 and 5) plus "_A4", and the second sheet fills only its first cell.
TEST_F(BatchSheetCommand, FiveLabelsOnTwoByTwoAreTwoSheetsNamedAfterTheirFirstLabel) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out()} +
                           kTwoByTwo);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines, (QStringList{out() + "/1_A4.png", out() + "/5_A4.png", "items 5"}));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), (QStringList{"1_A4.png", "5_A4.png"}));
    EXPECT_EQ(cellContents(QImage(run.lines[0]), 2, 2),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(cellContents(QImage(run.lines[1]), 2, 2), (std::vector<std::string>{"five", "", "", ""}));
}

// Start 2,2 is the last cell of the first sheet, so that sheet holds only "one", and items 2 to 5
// fill the second sheet, named 2.
TEST_F(BatchSheetCommand, StartCellMidSheetNamesTheFirstSheetAfterItsFirstLabel) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out(),
                                       "--start", "2,2"} + kTwoByTwo);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines, (QStringList{out() + "/1_A4.png", out() + "/2_A4.png", "items 5"}));
    EXPECT_EQ(cellContents(QImage(run.lines[0]), 2, 2), (std::vector<std::string>{"", "", "", "one"}));
    EXPECT_EQ(cellContents(QImage(run.lines[1]), 2, 2),
              (std::vector<std::string>{"two", "three", "four", "five"}));
}

// Top and bottom margins of 150 each leave no room for a cell; the check runs before any output,
// so nothing is listed and the folder stays empty.
TEST_F(BatchSheetCommand, MarginsThatLeaveNoCellRefuseBeforeAnythingIsWritten) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out(),
                                       "--set", "edt_a4_top=150", "--set", "edt_a4_bot=150"} + kTwoByTwo);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_TRUE(run.err.contains("放不下标签")) << run.err.toStdString();
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files).isEmpty());
}

// Killed while writing: the list on stdout names only files that are complete,
// every complete file but the one in flight is listed, no picture name holds
// a partial file, and the next run into the folder removes the leftover.
TEST_F(BatchCommand, AKilledRunListedEveryCompleteFileAndTheNextRunRemovesItsLeftovers) {
    const QString out = outDir();
    QProcess process;
    // 99999 labels keep the run going long enough to kill it in the middle.
    process.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli",
                  {"batch", "--serial", "K00001", "--qty", "99999", "--out-dir", out});
    QByteArray listed;
    while (listed.count('\n') < 3 && process.waitForReadyRead(60000)) listed += process.readAllStandardOutput();
    ASSERT_GE(listed.count('\n'), 3) << "no file listed while the run goes on";
    // The process still running proves that each path is printed as its file is finished, not all
    // at the end.
    ASSERT_EQ(process.state(), QProcess::Running) << "the list came only at the end";
    const qint64 pid = process.processId();
    process.kill();
    process.waitForFinished();
    listed += process.readAllStandardOutput();
    const QStringList lines = QString::fromUtf8(listed).split('\n', Qt::SkipEmptyParts);
    const QStringList pictures = QDir(out).entryList({"*.png"}, QDir::Files, QDir::Name);
    for (const QString& line : lines) EXPECT_TRUE(pictures.contains(QFileInfo(line).fileName())) << line.toStdString();
    // At most one picture may be missing from the list: the one finished just as the kill arrived.
    EXPECT_LE(pictures.size() - lines.size(), 1) << "files written but not listed";
    // Every picture under its final name loads, so no partial file carries a picture name.
    for (const QString& name : pictures) EXPECT_FALSE(QImage(out + "/" + name).isNull()) << name.toStdString();
    // A leftover of the killed process, named as this host's temporaries are.
    QFile leftover(out + "/.tervona-" + QSysInfo::machineHostName() + "-" + QString::number(pid) +
                   "-999.part");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const CliRun next = cli({"batch", "--serial", "N001", "--qty", "1", "--out-dir", out});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    // Hidden is needed because the leftover's name starts with a dot.
    EXPECT_TRUE(QDir(out).entryList({".tervona-*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(BatchCommand, ControlCharactersInNamesBecomeUnderscoresAndTheListKeepsOnePathPerLine) {
    const QString out = outDir();
    const QString content = file("content.txt", "one\ntwo\nthree\n");
    // The literal is split so that "\0" is not read together with the next digit as one escape;
    // the length 15 keeps the NUL bytes. The note lines are "n\01", "\0lead" and "a\tb\x7f".
    const QString notes = file("notes.txt", QByteArray("n\0" "1\n\0" "lead\na\tb\x7f\n", 15));
    const CliRun run = cli({"batch", "--text-file", content, "--notes-file", notes, "--out-dir", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // NUL, tab and DEL each become one underscore.
    EXPECT_EQ(run.lines, (QStringList{out + "/n_1.png", out + "/_lead.png", out + "/a_b_.png", "items 3"}));
    // written() is in name order, so _lead.png comes before a_b_.png and n_1.png.
    EXPECT_EQ(written(), (QStringList{"_lead.png", "a_b_.png", "n_1.png"}));
}

// 84 Chinese characters with the extension are 256 bytes, one over the limit.
class LongNameBatchCommand : public BatchCommand, public ::testing::WithParamInterface<const char*> {};

// The first name is cut to 83 characters, 249 bytes plus the extension. The second is cut to 80
// characters so that "_", nine digits and the extension still fit, which makes 254 bytes.
TEST_P(LongNameBatchCommand, IsShortenedAndTheSecondKeepsItsTimeSuffix) {
    const QString out = outDir();
    const QString name = QString(84, QChar(0x6C49));
    const QString content = file("content.txt", "one\ntwo\n");
    const QString notes = file("notes.txt", (name + "\n" + name + "\n").toUtf8());
    const CliRun run = cli({"batch", "--text-file", content, "--notes-file", notes, "--out-dir", out, "--set",
                            QStringLiteral("cb_pic_type=") + GetParam()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 3);
    // cb_pic_type 0 writes JPEG files and 1 writes PNG files.
    const QString extension = GetParam() == QStringLiteral("0") ? ".jpg" : ".png";
    EXPECT_EQ(QFileInfo(run.lines[0]).fileName(), QString(83, QChar(0x6C49)) + extension);
    EXPECT_TRUE(QRegularExpression("^" + QString(80, QChar(0x6C49)) + "_\\d{9}\\" + extension + "$")
                    .match(QFileInfo(run.lines[1]).fileName()).hasMatch()) << run.lines[1].toStdString();
    EXPECT_EQ(scanned(run.lines[0]), "one");
    EXPECT_EQ(scanned(run.lines[1]), "two");
}

INSTANTIATE_TEST_SUITE_P(Types, LongNameBatchCommand, ::testing::Values("0", "1"),
                         [](const auto& info) { return std::string(info.param[0] == '0' ? "Jpeg" : "Png"); });

// A workbook may have 1,048,576 rows: a resume may start beyond 99,999.
TEST_F(BatchCommand, FromBeyondNinetyNineThousandInALargeWorkbookMakesTheLaterItems) {
    QByteArray rows;
    // 100002 CSV rows "cN,nN": the content is cN and the name is nN.
    for (int k = 1; k <= 100002; ++k) rows += "c" + QByteArray::number(k) + ",n" + QByteArray::number(k) + "\n";
    const QString out = outDir();
    const CliRun run = cli({"batch", "--workbook", file("rows.csv", rows), "--out-dir", out, "--from", "100001"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // --from 100001 is accepted even though --qty allows at most 99999, so only the last two rows
    // are made.
    EXPECT_EQ(run.lines, (QStringList{out + "/n100001.png", out + "/n100002.png", "items 2 from 100001 to 100002"}));
    EXPECT_EQ(scanned(out + "/n100002.png"), "c100002");
}

}  // namespace
