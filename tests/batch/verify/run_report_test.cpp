// The run report read back as a spreadsheet program would: by RFC 4180.
#include "batch/verify/run_report.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>

namespace tervona::verify {
namespace {

using Records = std::vector<QStringList>;

// An RFC 4180 reader, independent of the writer: quoted fields may hold
// commas, doubled quotes and line breaks; records end with CR LF.
Records parseCsv(const QString& text) {
    // quoted is true between an opening quote and the quote that closes it; field gathers the
    // current field and record the current record's fields.
    Records records;
    QStringList record;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes, a doubled quote yields one literal quote and skips the second, while a
        // lone quote closes the quoting; every other character, including comma, CR and LF, is
        // kept.
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Reached only for CR followed by LF outside quotes; ++i skips the LF, and a lone CR
            // or LF falls to the last branch and stays in the field.
            record << field;
            records.push_back(record);
            record.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text that does not end in CR LF leaves a partial record, which is reported as a failure and
    // left out of the result.
    EXPECT_TRUE(record.isEmpty() && field.isEmpty()) << "last record not ended by CR LF";
    return records;
}

// The column order matches recordOf: number, content, note, file, verdict, grade.
const QStringList kHeader = {"序号", "内容", "备注", "文件", "校验", "等级"};

label::Clock fixedClock() {
    // A fixed time makes the report's file name predictable, so the tests can compare it exactly.
    return [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)); };
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

Records readReport(const QString& path) {
    const QByteArray bytes = fileBytes(path);
    // The three bytes checked here are the UTF-8 byte order mark; they are cut off before parsing.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no byte order mark";
    return parseCsv(QString::fromUtf8(bytes.mid(3)));
}

// The rows cover a comma, doubled quotes, CR LF and a lone LF inside fields, spaces at both ends,
// an empty note and grade, and a note beginning with '='.
const ReportRow kRows[] = {
    {1, "SN-0001", "第一箱", "SN-0001.png", Verdict::Passed, "A"},
    {2, "价格,单位", "带逗号", "价格_单位.png", Verdict::Passed, "C"},
    {3, "他说\"好\"", "", "3.png", Verdict::Failed, ""},
    {4, "第一行\r\n第二行", "两行", "4.png", Verdict::NotVerifiable, ""},
    {5, "Grüße\nZürich", "lone LF", "5.jpg", Verdict::Passed, ""},
    {6, "  spaces kept  ", "=1+1", "6.png", Verdict::Passed, ""},
};

// Every field is expected back exactly as given, with the verdict as verdictText gives it, apart
// from row 6's note.
QStringList recordOf(const ReportRow& row) {
    // Row 6's note looks like a formula: it reads back as text.
    const QString note = row.note == "=1+1" ? QStringLiteral("'=1+1") : row.note;
    return {QString::number(row.number), row.content, note, row.file, verdictText(row.verdict), row.grade};
}

class RunReportFile : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(RunReportFile, IsNamedFromTheClockAndStartsWithTheHeader) {
    const RunReport report = RunReport::create(dir.path(), fixedClock());
    // The name is a fixed stem plus the clock's date and time as yyyyMMdd-HHmmss.
    EXPECT_EQ(report.path(), dir.filePath("清单_20261213-090507.csv"));
    EXPECT_EQ(readReport(report.path()), Records{kHeader});
}

TEST_F(RunReportFile, RowsReadBackAsWritten) {
    RunReport report = RunReport::create(dir.path(), fixedClock());
    Records expected{kHeader};
    for (const ReportRow& row : kRows) {
        report.append(row);
        expected.push_back(recordOf(row));
    }
    EXPECT_EQ(readReport(report.path()), expected);
}

TEST_F(RunReportFile, EachRowIsInTheFileAsSoonAsItIsAppended) {
    RunReport report = RunReport::create(dir.path(), fixedClock());
    Records expected{kHeader};
    for (const ReportRow& row : kRows) {
        report.append(row);
        expected.push_back(recordOf(row));
        // Read while the report is still open, as after a run stopped here.
        EXPECT_EQ(readReport(report.path()), expected) << "after item " << row.number;
    }
}

TEST_F(RunReportFile, AStoppedRunsReportEndsAtTheLastItemWritten) {
    QString path;
    {
        RunReport report = RunReport::create(dir.path(), fixedClock());
        path = report.path();
        for (int i = 0; i < 4; ++i) report.append(kRows[i]);
    }  // the run stops after item 4
    const Records records = readReport(path);
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records.back(), recordOf(kRows[3]));
}

TEST_F(RunReportFile, AnExistingFileIsNeverOverwritten) {
    QFile existing(dir.filePath("清单_20261213-090507.csv"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("earlier run");
    existing.close();
    RunReport report = RunReport::create(dir.path(), fixedClock());
    report.append(kRows[0]);
    // When the clock's name is taken, create picks another name that starts with the same stem
    // followed by an underscore, and leaves the earlier file untouched.
    EXPECT_NE(report.path(), existing.fileName());
    EXPECT_TRUE(QFileInfo(report.path()).fileName().startsWith("清单_20261213-090507_"));
    EXPECT_EQ(fileBytes(existing.fileName()), "earlier run");
    EXPECT_EQ(readReport(report.path()), (Records{kHeader, recordOf(kRows[0])}));
}

TEST_F(RunReportFile, AFolderThatCannotTakeTheReportIsAnError) {
    // The missing folder is not created for the report; create throws instead.
    EXPECT_THROW(RunReport::create(dir.filePath("missing/folder"), fixedClock()), std::exception);
}

// The hostile user who shares the folder wins every race: whenever a report
// is opened again by its name, the name has just become a symlink to a file
// elsewhere. (This program's own open() stands in for the C library's.)
std::atomic<const char*> plantedTarget{nullptr};

}  // namespace
}  // namespace tervona::verify

// This open() replaces the C library's for the whole test program; while plantedTarget is set, any
// open of a .csv path without O_CREAT first renames the file to .moved and puts a symlink to the
// target in its place.
extern "C" int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    // Only O_CREAT and O_TMPFILE opens pass a third, mode argument, so va_arg would read garbage
    // otherwise.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list arguments;
        va_start(arguments, flags);
        mode = va_arg(arguments, mode_t);
        va_end(arguments);
    }
    const char* target = tervona::verify::plantedTarget.load();
    // Creating opens pass through unchanged, so only reopening an existing report by its name
    // meets the swapped symlink.
    if (target && !(flags & O_CREAT) && QByteArray(path).endsWith(".csv")) {
        ::rename(path, QByteArray(path) + ".moved");
        if (::symlink(target, path) != 0) std::perror("symlink");
    }
    // Calling the openat system call with AT_FDCWD opens the path as open() would, without calling
    // this function again.
    return int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

namespace tervona::verify {
namespace {

TEST_F(RunReportFile, RowsGoToTheFileCreatedEvenWhenItsNameIsSwappedForASymlink) {
    const QByteArray elsewhere = QFile::encodeName(dir.filePath("elsewhere.txt"));
    // The target starts empty, so any bytes in it afterwards were written through the symlink.
    QFile(elsewhere).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkpath("out");
    // plantedTarget keeps a pointer into elsewhere's buffer, so elsewhere must outlive it;
    // resetting it after the block keeps other tests' opens untouched.
    plantedTarget = elsewhere.constData();
    QString path;
    {
        RunReport report = RunReport::create(dir.filePath("out"), fixedClock());
        report.append(kRows[0]);
        path = report.path();
    }
    plantedTarget = nullptr;
    EXPECT_TRUE(fileBytes(elsewhere).isEmpty()) << "rows followed a planted symlink";
    // The report must still read back here, so its rows went into the file that create made.
    EXPECT_EQ(readReport(path), (Records{kHeader, recordOf(kRows[0])}));
}

struct FormulaCase {
    const char* name;
    QString field;
    QString shown;
};

// Fields starting with =, +, -, @, tab or CR gain a leading apostrophe; a sign later in the field,
// an empty field, plain or Chinese text, and one already starting with an apostrophe stay as they
// are.
const FormulaCase kFormulaCases[] = {
    {"Equals", "=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
    {"Plus", "+1", "'+1"},
    {"Minus", "-2+3", "'-2+3"},
    {"At", "@SUM(A1)", "'@SUM(A1)"},
    {"Tab", "\t=1", "'\t=1"},
    {"CarriageReturn", "\r=1", "'\r=1"},
    {"PlainText", "SN-0001", "SN-0001"},
    {"FormulaSignLater", "a=b", "a=b"},
    {"Empty", "", ""},
    {"Chinese", "中文", "中文"},
    {"ApostropheAlready", "'x", "'x"},
};

class FormulaGuard : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaGuard, FieldsThatLookLikeFormulasAreShownAsText) {
    EXPECT_EQ(shownAsText(GetParam().field), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Fields, FormulaGuard, ::testing::ValuesIn(kFormulaCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunReportFile, ContentNoteAndFileThatLookLikeFormulasReadBackAsText) {
    RunReport report = RunReport::create(dir.path(), fixedClock());
    // The guard covers content, note and file alike, so even the file name "-1.png" gains an
    // apostrophe, while number and verdict are written as given.
    report.append({7, "=HYPERLINK(\"http://x\")", "@cmd", "-1.png", Verdict::Passed, ""});
    EXPECT_EQ(readReport(report.path()),
              (Records{kHeader, {"7", "'=HYPERLINK(\"http://x\")", "'@cmd", "'-1.png", "通过", ""}}));
}

struct CsvCase {
    const char* name;
    QStringList fields;
    QByteArray record;
};

// Only fields holding a comma, quote, CR or LF are quoted; Chinese text and spaces stay bare, and
// an empty last field leaves just a trailing comma before CR LF.
const CsvCase kCsvCases[] = {
    {"Plain", {"1", "abc", ""}, "1,abc,\r\n"},
    {"Comma", {"a,b"}, "\"a,b\"\r\n"},
    {"QuotesDoubled", {"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
    {"LineBreaks", {"a\r\nb", "c\nd"}, "\"a\r\nb\",\"c\nd\"\r\n"},
    {"ChineseUnquoted", {"中文", "内容"}, "中文,内容\r\n"},
    {"SpacesKept", {" a "}, " a \r\n"},
};

class CsvRecord : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvRecord, QuotesOnlyWhatMustBeQuoted) {
    EXPECT_EQ(csvRecord(GetParam().fields), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(Fields, CsvRecord, ::testing::ValuesIn(kCsvCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::verify
