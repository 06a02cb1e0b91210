// tervona-cli batch with its journal, journal and reprint, as a script runs
// them: what the journal lists is what was made, reprints never overwrite,
// and the duplicate guard's options do what they say.
#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "tests/batch/journal/damaged_journal.h"
#include "tests/cli/cli_run.h"

namespace {

using tervona::cli::testing::CliRun;

// Fixture giving each test its own temporary folder, which holds both the journal (through
// TERVONA_JOURNAL_DIR) and the output folder "out", so every test starts with no runs, no labels
// and no files, and its first run is run 1.
class JournalCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("TERVONA_BIN_DIR"));
        // The output folder must exist before any batch writes into it; an ASSERT in SetUp ends
        // the test before its body runs.
        ASSERT_TRUE(QDir().mkpath(out()));
    }
    QString out() const { return dir.filePath("out"); }
    // The program with a journal of this test's own.
    CliRun cli(const QStringList& args) { return tervona::cli::testing::runCli(args, environment()); }
    // Starts from a copy of the system environment so tests that add LD_PRELOAD or point the
    // journal elsewhere still keep this test's journal folder underneath.
    QProcessEnvironment environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TERVONA_JOURNAL_DIR", dir.path());
        return environment;
    }
    // Builds "batch --serial start --qty quantity --out-dir out" plus any extra options;
    // serial("A001", 3) asks for A001, A002 and A003 in out.
    CliRun serial(const QString& start, int quantity, const QStringList& more = {}) {
        return cli(QStringList{"batch", "--serial", start, "--qty", QString::number(quantity), "--out-dir", out()} + more);
    }
    // Only regular files, sorted by name, so a comparison with a list such as A001.png, A002.png,
    // A003.png does not depend on the directory's own order.
    QStringList files() const { return QDir(out()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
};

// A run line has five tab-separated fields: number, an unchecked second field, what was asked for,
// how many labels, and the state. A label line has item number, content, path and an empty last
// field.
TEST_F(JournalCommand, ListsEachRunAndItsLabels) {
    ASSERT_EQ(serial("A001", 3).exitCode, 0);
    const CliRun runs = cli({"journal"});
    ASSERT_EQ(runs.exitCode, 0) << runs.err.toStdString();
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

// Two runs of two labels each: only the second holds B002; a date far in the past matches both
// runs, one far in the future matches none.
TEST_F(JournalCommand, FindsRunsByContentAndDate) {
    serial("A001", 2);
    serial("B001", 2);
    EXPECT_EQ(cli({"journal", "--content", "B002"}).lines.size(), 1);
    EXPECT_EQ(cli({"journal", "--since", "2000-01-01"}).lines.size(), 2);
    EXPECT_EQ(cli({"journal", "--since", "9999-12-31"}).lines.size(), 0);
}

// The name becomes the instantiated test's name through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct BadArguments {
    const char* name;
    QStringList args;
};

// Derives from JournalCommand so each refused command still runs against this test's own journal
// and environment.
class JournalArguments : public JournalCommand, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(JournalArguments, AreRefusedWithTheUsage) {
    const CliRun run = cli(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("usage:")) << run.err.toStdString();
}

// Every case must exit with status 2 and print the usage text, whether the fault is a malformed
// value, two options that exclude each other or a missing output.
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

// Items 3, 4 and 9 of a nine-label run: three labels, so "items 3", and twelve files because none
// of the nine is overwritten. In run 2 the third label is again numbered 3, holds A009, and its
// path starts with out/A009 but is not out/A009.png.
TEST_F(JournalCommand, ReprintMakesTheChosenLabelsAgainBesideTheOldOnesAsANewRun) {
    serial("A001", 9);
    const CliRun reprint = cli({"reprint", "--run", "1", "--items", "3-4,9", "--out-dir", out()});
    ASSERT_EQ(reprint.exitCode, 0) << reprint.err.toStdString();
    EXPECT_EQ(reprint.lines.last(), "items 3");
    EXPECT_EQ(files().size(), 12);  // the nine first files are all still there
    const CliRun runs = cli({"journal"});
    ASSERT_EQ(runs.lines.size(), 2);
    EXPECT_TRUE(runs.lines[1].startsWith("2\t")) << runs.lines[1].toStdString();
    EXPECT_TRUE(runs.lines[1].contains("\treprint run 1\t3\tdone"));
    const CliRun labels = cli({"journal", "--run", "2"});
    ASSERT_EQ(labels.lines.size(), 3);
    EXPECT_TRUE(labels.lines[2].startsWith("3\tA009\t" + out() + "/A009"));
    EXPECT_NE(labels.lines[2].split('\t')[2], out() + "/A009.png");
}

// The first run made A001 to A003; the second asks for A002 to A005, skips A002 and A003, and
// makes positions 3 and 4 of its four, A004 and A005, hence "items 2 from 3 to 4".
TEST_F(JournalCommand, SkipMadeMakesOnlyTheItemsNotYetMade) {
    serial("A001", 3);
    const CliRun second = serial("A002", 4, {"--skip-made"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.lines, QStringList({out() + "/A004.png", out() + "/A005.png", "items 2 from 3 to 4"}));
    EXPECT_TRUE(second.err.contains("2 items made before were skipped"));
}

// With --refuse-repeats the repeats are named by their position in the request, the exit status is
// 1, stdout is empty and the folder still holds only the first run's three files.
TEST_F(JournalCommand, RefuseRepeatsNamesThemAndMakesNothing) {
    serial("A001", 3);
    const CliRun second = serial("A002", 4, {"--refuse-repeats"});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.lines.isEmpty());
    EXPECT_TRUE(second.err.contains(QStringLiteral("第 1 个：A002"))) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains(QStringLiteral("第 2 个：A003")));
    EXPECT_EQ(files().size(), 3);
}

// The stored setting cb_norepeat=1 with no one to ask skips: of A001 to A003, the first two exist,
// so only position 3, A003, is made.
TEST_F(JournalCommand, TheStoredGuardSkipsWhenNoOneCanBeAsked) {
    serial("A001", 2);
    const CliRun second = serial("A001", 3, {"--set", "cb_norepeat=1"});
    EXPECT_EQ(second.lines, QStringList({out() + "/A003.png", "items 1 from 3 to 3"}));
}

// 4096 bytes of 'x' are no SQLite database: the run still exits 0, reports the damage once, moves
// the file to journal.db.damaged-* and records itself in a new journal, which then lists one run.
TEST_F(JournalCommand, ADamagedJournalIsSetAsideAndTheRunGoesOn) {
    QFile damaged(dir.filePath("journal.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    const CliRun run = serial("A001", 2);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.count(QStringLiteral("已损坏")), 1) << run.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"journal.db.damaged-*"}).size(), 1);
    EXPECT_EQ(cli({"journal"}).lines.size(), 1);
}

// Damage in old labels' pages: a run never reads them and goes on as with a
// whole journal; `journal`, checking every page, finds it and sets it aside.
TEST_F(JournalCommand, DamageInOldLabelsIsFoundByTheListingNotByARun) {
    // The helper writes a journal of 3000 labels with damage where the label A100 is kept; a
    // positive return is required before going on.
    ASSERT_GT(tervona::batch::testing::journalWithDamagedLabel(dir.filePath("journal.db").toStdString(), 3000,
                                                                "A100"),
              0);
    // The B001 run does not read the damaged pages, so it reports nothing and sets nothing aside;
    // only the listing that follows finds the damage, once.
    const CliRun run = serial("B001", 2);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("已损坏"))) << run.err.toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList({"journal.db.damaged-*"}).isEmpty());
    const CliRun listing = cli({"journal"});
    EXPECT_EQ(listing.err.count(QStringLiteral("已损坏")), 1) << listing.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"journal.db.damaged-*"}).size(), 1);
}

// No run makes labels the journal cannot record: with or without the guard,
// a journal that cannot be opened stops the run before its first label.
TEST_F(JournalCommand, AJournalThatCannotBeOpenedKeepsEveryRunFromStarting) {
    // A folder named journal.db makes opening the journal fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("journal.db"));  // a folder where the file would be
    // Checked both with no guard and with --skip-made: each attempt exits 1, says once that the
    // journal cannot be opened and that the batch did not start, and leaves out empty.
    for (const QStringList& guard : {QStringList(), QStringList{"--skip-made"}}) {
        const CliRun run = serial("A001", 2, guard);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.count(QStringLiteral("无法打开生成记录")), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("批量未开始")));
        EXPECT_TRUE(files().isEmpty());
    }
}

// The journal folder named in the environment does not exist yet; the run must create it with
// journal.db inside, and a later listing with the same environment finds that run.
TEST_F(JournalCommand, AJournalFolderNotYetThereIsMadeInsideOneThatIs) {
    QProcessEnvironment environment = this->environment();
    const QString folder = dir.filePath("new");
    environment.insert("TERVONA_JOURNAL_DIR", folder);
    const CliRun run = tervona::cli::testing::runCli(
        {"batch", "--serial", "A001", "--qty", "2", "--out-dir", out()}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/journal.db"));
    EXPECT_EQ(tervona::cli::testing::runCli({"journal"}, environment).lines.size(), 1);
}

// A run's labels numbered up to the largest int are chosen among themselves,
// not by walking the number range.
TEST_F(JournalCommand, ReprintChoosesAmongTheRunsLabelsUpToTheLargestItemNumber) {
    // Renumbers items 2 and 3 of run 1 straight in SQLite to 2147483646 and 2147483647, the
    // largest int. The unique_ptr closes the handle when the block ends, before the CLI opens the
    // journal, even if an ASSERT returns early.
    serial("A001", 3);
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(dir.filePath("journal.db")).constData(), &handle), SQLITE_OK);
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(handle, sqlite3_close);
        ASSERT_EQ(sqlite3_exec(handle, "UPDATE labels SET item = 2147483646 WHERE item = 2;"
                                       "UPDATE labels SET item = 2147483647 WHERE item = 3;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // A single item at the largest int reprints one label.
    const CliRun reprint = cli({"reprint", "--run", "1", "--items", "2147483647", "--out-dir", out()});
    ASSERT_EQ(reprint.exitCode, 0) << reprint.err.toStdString();
    EXPECT_EQ(reprint.lines.last(), "items 1");
    // The open range "2-" takes every item from 2 up, here the two renumbered ones, so "items 2".
    const CliRun open = cli({"reprint", "--run", "1", "--items", "2-", "--out-dir", out()});
    ASSERT_EQ(open.exitCode, 0) << open.err.toStdString();
    EXPECT_EQ(open.lines.last(), "items 2");
}

// Two guarded runs of the same items into one folder and journal at once:
// each item is made once, by one of them.
TEST_F(JournalCommand, TwoGuardedRunsAtOnceMakeEachItemOnce) {
    // 400 items, enough for the two processes to overlap while they both run.
    constexpr int kItems = 400;
    const QStringList args{"batch", "--serial", "R0001", "--qty", QString::number(kItems), "--out-dir", out(),
                           "--skip-made"};
    QProcess first, second;
    // Both processes are started before either is waited for, so they run at the same time on one
    // folder and one journal; each gets up to 120 seconds.
    for (QProcess* process : {&first, &second}) {
        process->setProcessEnvironment(environment());
        process->start(qEnvironmentVariable("TERVONA_BIN_DIR") + "/tervona-cli", args);
        ASSERT_TRUE(process->waitForStarted());
    }
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    // Exactly 400 files, and the contents listed by runs 1 and 2 together number 400 both before
    // and after removing duplicates, so no item was made twice.
    EXPECT_EQ(files().size(), kItems);
    QStringList made;
    for (const QString& run : {QStringLiteral("1"), QStringLiteral("2")})
        for (const QString& line : cli({"journal", "--run", run}).lines) made << line.section('\t', 1, 1);
    EXPECT_EQ(made.size(), kItems);
    made.removeDuplicates();
    EXPECT_EQ(made.size(), kItems);
}

// Contents reach the terminal with their control characters written out:
// ESC [1A ESC [2K would erase the line above.
TEST_F(JournalCommand, ControlCharactersInContentsAreWrittenVisibly) {
    const QString text = dir.filePath("items.txt");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A1\n\x1b[1A\x1b[2KB2\n\xc2\x9b" "2KC3\n");
    file.close();
    const CliRun items = cli({"items", "--text-file", text});
    ASSERT_EQ(items.exitCode, 0) << items.err.toStdString();
    EXPECT_EQ(items.lines.value(1).section('\t', 1, 1), "\\x1b[1A\\x1b[2KB2");
    EXPECT_EQ(items.lines.value(2).section('\t', 1, 1), "\\u009b2KC3");
    ASSERT_EQ(cli({"batch", "--text-file", text, "--out-dir", out()}).exitCode, 0);
    const CliRun listed = cli({"journal", "--run", "1"});
    EXPECT_EQ(listed.lines.value(1).section('\t', 1, 1), "\\x1b[1A\\x1b[2KB2");
    // Neither the `items` output nor the journal listing may contain the raw characters 0x1b or
    // 0x9b.
    for (const CliRun& run : {items, listed}) {
        EXPECT_FALSE(run.out.contains(QChar(0x1b)));
        EXPECT_FALSE(run.out.contains(QChar(0x9b)));
    }
    QFile tooLong(text);
    ASSERT_TRUE(tooLong.open(QIODevice::WriteOnly));
    // A line of more than 9000 characters is refused with status 1, and the error quotes its start
    // escaped, with no raw ESC.
    tooLong.write("\x1b[1A\x1b[2K" + QByteArray(9000, 'A') + "\n");
    tooLong.close();
    const CliRun refused = cli({"batch", "--text-file", text, "--out-dir", out()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("\\x1b[1A")) << refused.err.toStdString();
    EXPECT_FALSE(refused.err.contains(QChar(0x1b)));
}

// kill -9 between a label file getting its final name and its record being
// confirmed: the record written just before the naming tells a resume whether
// the file is there.
struct KilledAfterNaming {
    const char* name;
    bool fileRemoved;          // the operator deleted the last file before the resume
    QStringList listed;        // the killed run's labels in the journal
    QStringList resumeMade;    // what the --skip-made resume lists
};

class KilledBetweenNamingAndRecord : public JournalCommand,
                                     public ::testing::WithParamInterface<KilledAfterNaming> {};

TEST_P(KilledBetweenNamingAndRecord, TheResumeMakesExactlyTheLabelsThatAreNotThere) {
    const KilledAfterNaming& row = GetParam();
    QProcessEnvironment killing = environment();
    // The preloaded library raises SIGKILL right after the third successful renameat2, so A001 to
    // A003 exist under their final names when the process dies.
    killing.insert("LD_PRELOAD", TERVONA_KILL_AFTER_RENAME_LIBRARY);
    killing.insert("TERVONA_KILL_AFTER_RENAME", "3");
    const CliRun killed = tervona::cli::testing::runCli({"batch", "--serial", "A001", "--qty", "5", "--out-dir", out()},
                                                        killing);
    ASSERT_EQ(killed.signal, SIGKILL);
    ASSERT_EQ(files(), QStringList({"A001.png", "A002.png", "A003.png"}));
    // In the FileRemoved case A003.png is deleted before anything reads the journal.
    if (row.fileRemoved) {
        ASSERT_TRUE(QFile::remove(QDir(out()).filePath("A003.png")));
    }

    QStringList listed;
    // The listing holds A003 only while its file is there, and the run line's count matches the
    // listing and ends in "interrupted".
    for (const QString& line : cli({"journal", "--run", "1"}).lines) listed << line.section('\t', 1, 1);
    EXPECT_EQ(listed, row.listed);
    EXPECT_TRUE(cli({"journal"}).lines.value(0).endsWith(QString("\t%1\tinterrupted").arg(row.listed.size())));

    // A --skip-made resume of the same five makes exactly the missing ones; either way the folder
    // ends with all five files.
    const CliRun resumed = serial("A001", 5, {"--skip-made"});
    ASSERT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    QStringList made = resumed.lines;
    // The last output line is the item summary, not a path.
    made.removeLast();  // "items N ..."
    for (QString& path : made) path = QFileInfo(path).fileName();
    EXPECT_EQ(made, row.resumeMade);
    EXPECT_EQ(files(), QStringList({"A001.png", "A002.png", "A003.png", "A004.png", "A005.png"}));
}

INSTANTIATE_TEST_SUITE_P(
    Journal, KilledBetweenNamingAndRecord,
    ::testing::Values(KilledAfterNaming{"FileThere", false, {"A001", "A002", "A003"}, {"A004.png", "A005.png"}},
                      KilledAfterNaming{"FileRemoved", true, {"A001", "A002"}, {"A003.png", "A004.png", "A005.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
