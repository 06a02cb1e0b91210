// The journal store: what goes in comes back, made-before lookups ignore
// reprints, a damaged file is set aside and never lost, and a process killed
// while recording leaves a valid journal holding only whole records.
#include "batch/journal/label_journal.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tervona::batch {
namespace {

class LabelJournalTest : public ::testing::Test {
protected:
    std::filesystem::path path() const { return dir.filePath("journal.db").toStdString(); }
    std::unique_ptr<LabelJournal> open() { return LabelJournal::open(path()); }
    QTemporaryDir dir;
};

LabelRecord label(int item, const QString& content) {
    LabelRecord record;
    record.item = item;
    record.content = content;
    record.note = "note " + content;
    record.file = "/out/" + content + ".png";
    return record;
}

TEST_F(LabelJournalTest, IsCreatedForItsOwnerOnlyInWalMode) {
    open();
    struct stat status {};
    ASSERT_EQ(::stat(path().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    QFile file(QString::fromStdString(path().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(20);
    EXPECT_EQ(header.left(15), QByteArray("SQLite format 3"));
    EXPECT_EQ(int(header[18]), 2);  // file format 2: write-ahead log
}

TEST_F(LabelJournalTest, RunsAndTheirLabelsComeBackAsRecorded) {
    const auto journal = open();
    const std::int64_t run = journal->startRun({{"serial", "A001,3"}, false, 0});
    LabelRecord printed = label(2, "A002");
    printed.file.clear();
    printed.printer = "Label_Printer";
    printed.job = 731;
    printed.verification = QStringLiteral("通过");
    journal->record(run, label(1, "A001"));
    journal->record(run, printed);
    journal->endRun(run, RunEnd::Failed, QStringLiteral("打印机拒绝"));

    const std::vector<RunSummary> runs = journal->runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].id, run);
    EXPECT_EQ(runs[0].source, (SourceIdentity{"serial", "A001,3"}));
    EXPECT_EQ(runs[0].labels, 2);
    EXPECT_EQ(runs[0].end, RunEnd::Failed);
    EXPECT_EQ(runEndText(runs[0].end, runs[0].message), QStringLiteral("failed: 打印机拒绝"));
    const std::vector<LabelRecord> labels = journal->labels(run);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].file, "/out/A001.png");
    EXPECT_EQ(labels[0].note, "note A001");
    EXPECT_EQ(labels[1].printer, "Label_Printer");
    EXPECT_EQ(labels[1].job, 731);
    EXPECT_EQ(labels[1].verification, QStringLiteral("通过"));
    EXPECT_FALSE(labels[1].time.isEmpty());
}

TEST_F(LabelJournalTest, RunsAreFoundByStartAndByContent) {
    const auto journal = open();
    const std::int64_t first = journal->startRun({{"serial", "A,1"}, false, 0});
    journal->record(first, label(1, "A"));
    const std::int64_t second = journal->startRun({{"serial", "B,1"}, false, 0});
    journal->record(second, label(1, "B"));
    EXPECT_EQ(journal->runs({}, QString("B")).size(), 1u);
    EXPECT_EQ(journal->runs({}, QString("C")).size(), 0u);
    EXPECT_EQ(journal->runs("2000-01-01").size(), 2u);
    EXPECT_EQ(journal->runs("9999-01-01").size(), 0u);
    EXPECT_EQ(journal->runs()[1].end, RunEnd::Running);  // never ended
}

TEST_F(LabelJournalTest, MadeBeforeCountsRunsOfTheirOwnNotReprints) {
    const auto journal = open();
    const std::int64_t run = journal->startRun({{"serial", "A,1"}, false, 0});
    journal->record(run, label(1, "A"));
    const std::int64_t reprint = journal->startRun({{"reprint", "run 1"}, false, run});
    journal->record(reprint, label(1, "R"));
    EXPECT_TRUE(journal->madeBefore("A").has_value());
    EXPECT_FALSE(journal->madeBefore("R").has_value());
    EXPECT_FALSE(journal->madeBefore("B").has_value());
}

// A label file recorded just before it got its name counts as made only
// while its name holds the very file (the inode number it was told of).
struct PendingCase {
    const char* name;
    bool written;     // the file got its name
    bool replaced;    // another file took the name afterwards
    bool confirmed;   // the record was confirmed after the naming
    bool made;
};

class PendingLabelTest : public LabelJournalTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingLabelTest, CountsAsMadeOnlyWhileItsNameHoldsItsFile) {
    const PendingCase& row = GetParam();
    const QString file = dir.filePath("A001.png");
    QFile picture(file);
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.close();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    if (!row.written) {
        ASSERT_TRUE(QFile::remove(file));
    }
    if (row.replaced) {
        ASSERT_TRUE(QFile::copy(file, file + ".new"));  // another inode
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(file + ".new", file));
    }
    const auto journal = open();
    const std::int64_t run = journal->startRun({{"serial", "A001,1"}, false, 0});
    LabelRecord record = label(1, "A001");
    record.file = file;
    const std::int64_t id = journal->record(run, record, std::uint64_t(status.st_ino));
    if (row.confirmed) journal->confirm(id);
    EXPECT_EQ(journal->madeBefore("A001").has_value(), row.made);
    EXPECT_EQ(journal->labels(run).size(), row.made ? 1u : 0u);
    EXPECT_EQ(journal->run(run)->labels, row.made ? 1 : 0);
    EXPECT_EQ(journal->runs().at(0).labels, row.made ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Journal, PendingLabelTest,
    ::testing::Values(PendingCase{"NamedNotConfirmed", true, false, false, true},
                      PendingCase{"NeverNamed", false, false, false, false},
                      PendingCase{"NameTakenByAnotherFile", true, true, false, false},
                      PendingCase{"Confirmed", true, false, true, true},
                      PendingCase{"ConfirmedFileDeletedLater", false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelJournalTest, AJournalWrittenBeforePendingLabelsGainsThemAndKeepsItsRecords) {
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &handle), SQLITE_OK);
        settings::SqliteDatabase db(handle);
        ASSERT_EQ(sqlite3_exec(db.get(),
                               "CREATE TABLE runs(id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT,"
                               " source_kind TEXT NOT NULL, source TEXT NOT NULL, to_printer INTEGER NOT NULL,"
                               " reprint_of INTEGER NOT NULL DEFAULT 0, end_state INTEGER NOT NULL DEFAULT 0,"
                               " message TEXT);"
                               "CREATE TABLE labels(id INTEGER PRIMARY KEY, run INTEGER NOT NULL, time TEXT NOT NULL,"
                               " item INTEGER NOT NULL, content TEXT NOT NULL, note TEXT NOT NULL, file TEXT NOT NULL,"
                               " printer TEXT NOT NULL, job INTEGER NOT NULL, verification TEXT NOT NULL,"
                               " grade TEXT NOT NULL, reprint INTEGER NOT NULL);"
                               "INSERT INTO runs VALUES(1, '2026-01-02 03:04:05', NULL, 'serial', 'A001,1', 0, 0, 1, '');"
                               "INSERT INTO labels VALUES(1, 1, '2026-01-02 03:04:05', 1, 'A001', '', '/out/A001.png',"
                               " '', 0, '', '', 0);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    const auto journal = open();
    ASSERT_EQ(journal->labels(1).size(), 1u);
    EXPECT_TRUE(journal->madeBefore("A001").has_value());
    const std::int64_t run = journal->startRun({{"serial", "B001,1"}, false, 0});
    journal->confirm(journal->record(run, label(1, "B001"), std::uint64_t(1)));
    EXPECT_EQ(journal->labels(run).size(), 1u);
}

TEST_F(LabelJournalTest, ADamagedJournalIsSetAsideKeptWholeAndANewOneStarted) {
    QFile damaged(QString::fromStdString(path().string()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    const QByteArray garbage(4096, 'x');
    damaged.write(garbage);
    damaged.close();
    QString notice;
    const auto journal = LabelJournal::open(path(), &notice);
    EXPECT_TRUE(notice.contains(QStringLiteral("已损坏"))) << notice.toStdString();
    const QStringList aside = QDir(dir.path()).entryList({"journal.db.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), garbage);
    EXPECT_NO_THROW(journal->startRun({{"serial", "A,1"}, false, 0}));
}

TEST_F(LabelJournalTest, AJournalThatCannotBeOpenedIsAnErrorNamingIt) {
    try {
        LabelJournal::open(dir.filePath("missing/folder/journal.db").toStdString());
        FAIL() << "opened";
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("无法打开生成记录"))) << error.message().toStdString();
    }
}

// What SQLite would open through a link planted in a shared folder: the
// journal or one of its side files. Nothing is created or changed where the
// link points.
struct LinkCase {
    const char* name;
    const char* linked;   // the name in the journal's folder that is a link
    bool targetExists;
};

class JournalLinkTest : public LabelJournalTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(JournalLinkTest, IsRefusedAndNotFollowed) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("victim");
    if (GetParam().targetExists) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    ASSERT_TRUE(QFile::link(target, dir.filePath(GetParam().linked)));
    try {
        open();
        FAIL() << "opened";
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("链接"))) << error.message().toStdString();
    }
    EXPECT_EQ(QFileInfo::exists(target), GetParam().targetExists);
    if (GetParam().targetExists) {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("precious"));
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.damaged-*"}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Journal, JournalLinkTest,
    ::testing::Values(LinkCase{"ToAMissingFile", "journal.db", false}, LinkCase{"ToAFile", "journal.db", true},
                      LinkCase{"WalToAMissingFile", "journal.db-wal", false},
                      LinkCase{"ShmToAFile", "journal.db-shm", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another program's SQLite file at the journal's path: neither switched to
// WAL nor given the journal's tables, nor set aside.
TEST_F(LabelJournalTest, AnotherProgramsDatabaseIsRefusedAndLeftAsItIs) {
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &handle), SQLITE_OK);
        settings::SqliteDatabase db(handle);
        ASSERT_EQ(sqlite3_exec(db.get(), "CREATE TABLE accounts(name TEXT); INSERT INTO accounts VALUES('x');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    QFile file(QString::fromStdString(path().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    try {
        open();
        FAIL() << "opened";
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("另一个程序的数据库"))) << error.message().toStdString();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);  // still in rollback mode (byte 18 is 1), no tables added
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"journal.db"});
}

// Pages damaged in the middle of a journal that opens: the whole file is
// checked, set aside byte for byte, and a new journal started.
TEST_F(LabelJournalTest, AJournalDamagedInTheMiddleIsSetAsideAndANewOneStarted) {
    {
        const auto journal = open();
        const std::int64_t run = journal->startRun({{"serial", "A,3000"}, false, 0});
        for (int k = 1; k <= 3000; ++k) journal->record(run, label(k, "A" + QString::number(k)));
    }
    {   // the last connection gone, the WAL is in the file
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &handle), SQLITE_OK);
        settings::SqliteDatabase db(handle);
        ASSERT_EQ(sqlite3_exec(db.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    QFile file(QString::fromStdString(path().string()));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GT(file.size(), 40 * 4096);
    file.seek(20 * 4096);
    file.write(QByteArray(4096, '\x5a'));
    file.seek(0);
    const QByteArray damaged = file.readAll();
    file.close();
    QString notice;
    const auto journal = LabelJournal::open(path(), &notice);
    EXPECT_TRUE(notice.contains(QStringLiteral("已损坏"))) << notice.toStdString();
    EXPECT_TRUE(journal->runs().empty());
    const QStringList aside = QDir(dir.path()).entryList({"journal.db.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir.filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), damaged);
}

// A run whose process ended without recording its end (kill -9) shows as
// interrupted, and is marked so once another run starts; a run of this
// process still going shows as running.
TEST_F(LabelJournalTest, ARunWhoseProcessIsGoneIsInterrupted) {
    open();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LabelJournal::open(path())->startRun({{"serial", "K,9"}, false, 0});
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto journal = open();
    const std::int64_t going = journal->startRun({{"serial", "L,9"}, false, 0});
    const std::vector<RunSummary> runs = journal->runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].end, RunEnd::Interrupted);
    EXPECT_EQ(runEndText(runs[0].end, {}), "interrupted");
    EXPECT_EQ(journal->run(going)->end, RunEnd::Running);
    settings::SqliteDatabase check;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    check.reset(raw);
    const settings::SqliteStatement marked =
        settings::prepareStatement(raw, "SELECT end_state FROM runs WHERE id = 1");
    ASSERT_EQ(sqlite3_step(marked.get()), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(marked.get(), 0), int(RunEnd::Interrupted));
}

// One claim per content: a run may make a content no other run made, is
// naming, or holds while its process is there.
TEST_F(LabelJournalTest, AContentIsClaimedByOneRunAtATime) {
    open();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {  // a run killed while it held a claim
        const auto journal = LabelJournal::open(path());
        journal->claim(journal->startRun({{"serial", "D,1"}, false, 0}), "D");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto journal = open();
    const std::int64_t first = journal->startRun({{"serial", "A,2"}, false, 0});
    const std::int64_t second = journal->startRun({{"serial", "A,2"}, false, 0});
    EXPECT_TRUE(journal->claim(first, "A"));
    EXPECT_TRUE(journal->claim(first, "A"));    // its own claim again
    EXPECT_FALSE(journal->claim(second, "A"));  // held by a run that is going
    journal->record(first, label(1, "A"));
    journal->releaseClaims(first);
    EXPECT_FALSE(journal->claim(second, "A"));  // made
    EXPECT_TRUE(journal->claim(second, "B"));
    EXPECT_TRUE(journal->claim(second, "D"));   // the killed run's claim counts for nothing
    journal->endRun(second, RunEnd::Done);
    EXPECT_TRUE(journal->claim(first, "B"));    // nor does that of a run that ended
}

// A child records labels as fast as it can and is killed with SIGKILL in the
// middle; the journal it leaves opens, passes SQLite's integrity check and
// holds items 1..n each whole, none missing in between.
TEST_F(LabelJournalTest, KillNineWhileRecordingLeavesAValidJournalOfWholeRecords) {
    open();  // made before the child, so both agree on the file
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto journal = LabelJournal::open(path());
        const std::int64_t run = journal->startRun({{"serial", "K,99999"}, false, 0});
        // Bounded, so that a parent that failed before its kill leaves no stray process.
        for (int k = 1; k <= 2'000'000; ++k) journal->record(run, label(k, "K" + QString::number(k)));
        _exit(0);
    }
    // Waits until the child has recorded a good number, then kills it.
    const auto journal = open();
    for (int waited = 0; waited < 3000; ++waited) {
        const auto runs = journal->runs();
        if (!runs.empty() && runs[0].labels >= 300) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto reopened = open();
    settings::SqliteDatabase check;
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    check.reset(raw);
    const settings::SqliteStatement integrity = settings::prepareStatement(raw, "PRAGMA integrity_check");
    ASSERT_EQ(sqlite3_step(integrity.get()), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(integrity.get(), 0)), "ok");

    const std::vector<LabelRecord> labels = reopened->labels(reopened->runs().at(0).id);
    ASSERT_GE(labels.size(), 300u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const int k = int(i) + 1;
        ASSERT_EQ(labels[i].item, k);
        ASSERT_EQ(labels[i].content, "K" + QString::number(k));
        ASSERT_EQ(labels[i].file, "/out/K" + QString::number(k) + ".png");
    }
}

}  // namespace
}  // namespace tervona::batch
