// The benchmark's corpora read from a folder: a line too long for any symbol
// is reported and skipped instead of aborting the benchmark program.
#include "bench/corpus.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

namespace tervona::app {
namespace {

// Opens in binary mode so each line ends in the single byte '\n' with no newline translation, and
// the corpus reader sees exactly these bytes.
void writeLines(const QString& path, const std::vector<std::string>& lines) {
    std::ofstream file(path.toStdString(), std::ios::binary);
    for (const std::string& line : lines) file << line << '\n';
}

class CorpusFolder : public ::testing::Test {
protected:
    // In serial.txt the too-long line sits between two good lines, so the tests can check that it
    // is dropped and that reading goes on past it; in mixed.txt it comes last, after one usable
    // line.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const std::string tooLong(8000, 'x');  // beyond version 40 at level L
        writeLines(folder.filePath("serial.txt"), {"ABC0001", tooLong, "ABC0002"});
        writeLines(folder.filePath("mixed.txt"), {"https://example.com/", tooLong});
        writeLines(folder.filePath("long.txt"), {"long line"});
    }
    QTemporaryDir folder;
};

TEST_F(CorpusFolder, ALineTooLongForASymbolIsLeftOut) {
    // Sets the folder before any corpus is read; a corpus is named by its file stem, so "serial"
    // reads serial.txt.
    SetCorpusDirectory(folder.path().toStdString());
    EXPECT_EQ(CorpusLines("serial"), (std::vector<std::string>{"ABC0001", "ABC0002"}));
    // Only the URL line of mixed.txt is kept, so one entry remains.
    EXPECT_EQ(CorpusLinesUtf16("mixed").size(), 1u);
}

TEST_F(CorpusFolder, TheBenchmarkProgramReportsTheLineAndRunsOn) {
    QProcess bench;
    // Runs the benchmark binary as its own process, found through TERVONA_BIN_DIR; the filter
    // keeps only the serial encode benchmark, and the tiny minimum time keeps the run short.
    bench.start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-bench",
                {"--corpus-dir", folder.path(), "--benchmark_filter=encode/ours/serial",
                 "--benchmark_min_time=0.001"});
    ASSERT_TRUE(bench.waitForFinished(60000));
    const QString errors = QString::fromUtf8(bench.readAllStandardError());
    EXPECT_EQ(bench.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(bench.exitCode(), 0) << errors.toStdString();
    // The report names the file and the 1-based line: the too-long line is the second line of
    // serial.txt.
    EXPECT_TRUE(errors.contains("serial.txt line 2")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("skipped")) << errors.toStdString();
    // The benchmark's result still appears on stdout, so the program went on after skipping the
    // line.
    EXPECT_TRUE(QString::fromUtf8(bench.readAllStandardOutput()).contains("encode/ours/serial"));
}

}  // namespace
}  // namespace tervona::app
