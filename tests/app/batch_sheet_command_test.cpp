// tervona-cli batch with the A4 sheet chosen: sheet pictures only, named
// after their first label, each label in its cell.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/label/symbol_readers.h"

namespace {

struct CliRun {
    int exitCode = -1;
    QStringList lines;  // stdout
    QString errors;
};

// Runs the command-line tool from TERVONA_BIN_DIR and waits up to two minutes. Standard output is
// split on LF with empty parts dropped, so a trailing newline adds no line.
CliRun cli(const QStringList& args) {
    QProcess process;
    process.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli", args);
    process.waitForFinished(120000);
    CliRun run;
    // A crash, or a run that did not end normally, reports -1, which no test expects.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.errors = QString::fromUtf8(process.readAllStandardError());
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return run;
}

// What zbar reads in each cell of a sheet of rows x columns, row by row;
// "" for an empty cell.
std::vector<std::string> cellContents(const QImage& sheet, int rows, int columns) {
    std::vector<std::string> cells;
    // Cells are equal slices by integer division, so any leftover pixels at the right and bottom
    // edges are not read.
    const int w = sheet.width() / columns;
    const int h = sheet.height() / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const auto codes = tervona::label::testing::readQrCodes(sheet.copy(c * w, r * h, w, h));
            // Two or more symbols in one cell read as "<several>", which never equals a label.
            cells.push_back(codes.size() == 1 ? codes[0] : codes.empty() ? "" : "<several>");
        }
    return cells;
}

class BatchSheetCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // This test takes the binary folder only from the environment and has no fallback.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
        QFile content(dir.filePath("content.txt"));
        ASSERT_TRUE(content.open(QIODevice::WriteOnly));
        // Five LF-separated labels with a final break: five items and no empty sixth.
        content.write("one\ntwo\nthree\nfour\nfive\n");
    }
    QString out() const { return dir.filePath("out"); }
    QTemporaryDir dir;
};

// Rows and columns are list positions: 1 is the second item, two cells.
const QStringList kTwoByTwo = {"--set", "cb_a4=1", "--set", "cb_a4_rows=1", "--set", "cb_a4_cols=1"};

TEST_F(BatchSheetCommand, FiveLabelsOnTwoByTwoAreTwoSheetsNamedAfterTheirFirstLabel) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out()} +
                           kTwoByTwo);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // With four cells, sheet one holds items 1 to 4 and sheet two holds item 5 alone. Each file is
    // named by the number of its first item, and the last line reports the item count.
    ASSERT_EQ(run.lines, (QStringList{out() + "/1_A4.png", out() + "/5_A4.png", "items 5"}));
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), (QStringList{"1_A4.png", "5_A4.png"}));
    EXPECT_EQ(cellContents(QImage(run.lines[0]), 2, 2),
              (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_EQ(cellContents(QImage(run.lines[1]), 2, 2), (std::vector<std::string>{"five", "", "", ""}));
}

TEST_F(BatchSheetCommand, StartCellMidSheetNamesTheFirstSheetAfterItsFirstLabel) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out(),
                                       "--start", "2,2"} + kTwoByTwo);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_EQ(run.lines, (QStringList{out() + "/1_A4.png", out() + "/2_A4.png", "items 5"}));
    // Starting at cell 2,2 of a 2 x 2 sheet puts item 1 in the last cell, so the second sheet
    // begins at item 2 and is named 2_A4.png.
    EXPECT_EQ(cellContents(QImage(run.lines[0]), 2, 2), (std::vector<std::string>{"", "", "", "one"}));
    EXPECT_EQ(cellContents(QImage(run.lines[1]), 2, 2),
              (std::vector<std::string>{"two", "three", "four", "five"}));
}

TEST_F(BatchSheetCommand, MarginsThatLeaveNoCellRefuseBeforeAnythingIsWritten) {
    const CliRun run = cli(QStringList{"batch", "--text-file", dir.filePath("content.txt"), "--out-dir", out(),
                                       "--set", "edt_a4_top=150", "--set", "edt_a4_bot=150"} + kTwoByTwo);
    // Exit code 1 with nothing on standard output and no file in the output folder: the layout is
    // refused before any sheet is written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.lines.isEmpty());
    EXPECT_TRUE(run.errors.contains("放不下标签")) << run.errors.toStdString();
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files).isEmpty());
}

}  // namespace
