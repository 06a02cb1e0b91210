// tervona-cli batch with its journal, journal and reprint, as a script runs
// them: what the journal lists is what was made, reprints never overwrite,
// and the duplicate guard's options do what they say.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/app/cli_process.h"

namespace {

using tervona::app::testing::CliRun;

// Each test gets a temporary folder that holds both its journal and its output, so runs and
// journals never leak between tests.
class JournalCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // TERVONA_BIN_DIR must be set, or the program cannot be started.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        ASSERT_TRUE(QDir().mkpath(out()));
    }
    QString out() const { return dir.filePath("out"); }
    // The program with a journal of this test's own.
    CliRun cli(const QStringList& args) {
        // The child inherits the test's environment. Only the journal folder is redirected to this
        // test's directory.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TERVONA_JOURNAL_DIR", dir.path());
        return tervona::app::testing::cli(args, environment);
    }
    // Builds, for example, "batch --serial A001 --qty 3 --out-dir <out>", with any extra options
    // added at the end.
    CliRun serial(const QString& start, int quantity, const QStringList& more = {}) {
        return cli(QStringList{"batch", "--serial", start, "--qty", QString::number(quantity), "--out-dir", out()} + more);
    }
    QStringList files() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

// A run line has five tab-separated fields: number, a second field not checked here, the source,
// the count and the state. Label lines list number, content, path and an empty last field.
TEST_F(JournalCommand, ListsEachRunAndItsLabels) {
    ASSERT_EQ(serial("A001", 3).exitCode, 0);
    const CliRun runs = cli({"journal"});
    ASSERT_EQ(runs.exitCode, 0) << runs.errors.toStdString();
    ASSERT_EQ(runs.lines.size(), 1);
    const QStringList fields = runs.lines[0].split('\t');
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields[0], "1");
    EXPECT_EQ(fields[2], "serial A001,3");
    EXPECT_EQ(fields[3], "3");
    EXPECT_EQ(fields[4], "done");
    const CliRun labels = cli({"journal", "--run", "1"});
    EXPECT_EQ(labels.lines, QStringList({"1\tA001\t" + out() + "/A001.png\t", "2\tA002\t" + out() + "/A002.png\t",
                                         "3\tA003\t" + out() + "/A003.png\t"}));
}

// B002 was made only by the second run, so the content search finds one run. The early date lists
// both runs and the far one lists none.
TEST_F(JournalCommand, FindsRunsByContentAndDate) {
    serial("A001", 2);
    serial("B001", 2);
    EXPECT_EQ(cli({"journal", "--content", "B002"}).lines.size(), 1);
    EXPECT_EQ(cli({"journal", "--since", "2000-01-01"}).lines.size(), 2);
    EXPECT_EQ(cli({"journal", "--since", "9999-12-31"}).lines.size(), 0);
}

// name becomes the suffix of the generated test name; args is the whole command line given to the
// program.
struct BadArguments {
    const char* name;
    QStringList args;
};

class JournalArguments : public JournalCommand, public ::testing::WithParamInterface<BadArguments> {};

// Each refused command line must exit with code 2 and print the usage on the error stream.
TEST_P(JournalArguments, AreRefusedWithTheUsage) {
    const CliRun run = cli(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.errors.contains("usage:")) << run.errors.toStdString();
}

// One case per refused combination. The name generator takes each case's name, so a failure shows
// which combination it was.
INSTANTIATE_TEST_SUITE_P(
    Refused, JournalArguments,
    ::testing::Values(BadArguments{"SinceNotADate", {"journal", "--since", "yesterday"}},
                      BadArguments{"RunNotANumber", {"journal", "--run", "x"}},
                      BadArguments{"RunWithContent", {"journal", "--run", "1", "--content", "A"}},
                      BadArguments{"ReprintWithoutOutput", {"reprint", "--run", "1"}},
                      BadArguments{"ReprintBothOutputs", {"reprint", "--run", "1", "--out-dir", "/tmp", "--print"}},
                      BadArguments{"ItemsBackwards", {"reprint", "--run", "1", "--items", "7-3", "--out-dir", "/tmp"}},
                      BadArguments{"ItemsEmptyPart", {"reprint", "--run", "1", "--items", "3,,4", "--out-dir", "/tmp"}},
                      BadArguments{"BothGuards", {"batch", "--serial", "A1", "--qty", "1", "--out-dir", "/tmp",
                                                  "--skip-made", "--refuse-repeats"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Items "3-4,9" of the nine-label run give three labels. The count goes from 9 files to 12, and
// the journal gains run 2 described as a reprint of run 1.
TEST_F(JournalCommand, ReprintMakesTheChosenLabelsAgainBesideTheOldOnesAsANewRun) {
    serial("A001", 9);
    const CliRun reprint = cli({"reprint", "--run", "1", "--items", "3-4,9", "--out-dir", out()});
    ASSERT_EQ(reprint.exitCode, 0) << reprint.errors.toStdString();
    EXPECT_EQ(reprint.lines.last(), "items 3");
    EXPECT_EQ(files().size(), 12);  // the nine first files are all still there
    const CliRun runs = cli({"journal"});
    ASSERT_EQ(runs.lines.size(), 2);
    EXPECT_TRUE(runs.lines[1].startsWith("2\t")) << runs.lines[1].toStdString();
    EXPECT_TRUE(runs.lines[1].contains("\treprint run 1\t3\tdone"));
    const CliRun labels = cli({"journal", "--run", "2"});
    ASSERT_EQ(labels.lines.size(), 3);
    EXPECT_TRUE(labels.lines[2].startsWith("3\tA009\t" + out() + "/A009"));
    // The reprinted A009 goes to a path other than A009.png, so the first file stays unchanged.
    EXPECT_NE(labels.lines[2].split('\t')[2], out() + "/A009.png");
}

// The first run made A001 to A003. Of the second run's A002 to A005, A002 and A003 are skipped,
// and the last line gives the two made as positions 3 to 4.
TEST_F(JournalCommand, SkipMadeMakesOnlyTheItemsNotYetMade) {
    serial("A001", 3);
    const CliRun second = serial("A002", 4, {"--skip-made"});
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    EXPECT_EQ(second.lines, QStringList({out() + "/A004.png", out() + "/A005.png", "items 2 from 3 to 4"}));
    EXPECT_TRUE(second.errors.contains("2 items made before were skipped"));
}

// Repeats make the run exit with code 1 before anything is written. The errors name each repeat by
// its position in the new run.
TEST_F(JournalCommand, RefuseRepeatsNamesThemAndMakesNothing) {
    serial("A001", 3);
    const CliRun second = serial("A002", 4, {"--refuse-repeats"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.lines.isEmpty());
    EXPECT_TRUE(second.errors.contains(QStringLiteral("第 1 个：A002"))) << second.errors.toStdString();
    EXPECT_TRUE(second.errors.contains(QStringLiteral("第 2 个：A003")));
    EXPECT_EQ(files().size(), 3);
}

// The stored setting cb_norepeat=1 would ask the operator. With no one to ask, A001 and A002 are
// skipped and only item 3, A003, is made.
TEST_F(JournalCommand, TheStoredGuardSkipsWhenNoOneCanBeAsked) {
    serial("A001", 2);
    const CliRun second = serial("A001", 3, {"--set", "cb_norepeat=1"});
    EXPECT_EQ(second.lines, QStringList({out() + "/A003.png", "items 1 from 3 to 3"}));
}

// A file of 4096 'x' bytes is not a journal. It is renamed with a damaged- suffix, one warning is
// printed, and a fresh journal records the run.
TEST_F(JournalCommand, ADamagedJournalIsSetAsideAndTheRunGoesOn) {
    QFile damaged(dir.filePath("journal.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    const CliRun run = serial("A001", 2);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors.count(QStringLiteral("已损坏")), 1) << run.errors.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"journal.db.damaged-*"}).size(), 1);
    EXPECT_EQ(cli({"journal"}).lines.size(), 1);
}

// A folder where the journal file belongs cannot be opened. The plain run still writes both files
// with a single warning, but --skip-made needs the journal, so that run exits with code 1 and
// writes nothing.
TEST_F(JournalCommand, AJournalThatCannotBeOpenedIsToldOnceAndTheRunGoesOn) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("journal.db"));  // a folder where the file would be
    const CliRun run = serial("A001", 2);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors.count(QStringLiteral("无法打开生成记录")), 1) << run.errors.toStdString();
    EXPECT_EQ(files().size(), 2);
    const CliRun guarded = serial("B001", 2, {"--skip-made"});
    EXPECT_EQ(guarded.exitCode, 1);
    EXPECT_EQ(files().size(), 2);
}

}  // namespace
