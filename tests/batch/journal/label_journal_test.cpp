// The journal store: what goes in comes back, made-before lookups ignore
// reprints, a damaged file is set aside and never lost, and a process killed
// while recording leaves a valid journal holding only whole records.
#include "batch/journal/label_journal.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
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
