// A damaged journal during runs: a run's open checks only the header and
// schema, so damage in old labels costs it nothing and stops it only when a
// page it reads is damaged; the listing's open checks every page. A journal
// found damaged is set aside byte for byte and a new one started.
#include "batch/journal/label_journal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/batch/journal/damaged_journal.h"

namespace tervona::batch {
namespace {

using testing::journalWithDamagedLabel;
using testing::kJournalPage;

class DamagedJournalTest : public ::testing::Test {
protected:
    std::filesystem::path path() const { return dir.filePath("journal.db").toStdString(); }
    QStringList aside() const { return QDir(dir.path()).entryList({"journal.db.damaged-*"}); }
    // The page at `offset` of the journal set aside.
    QByteArray asidePage(long long offset) const {
        QFile kept(dir.filePath(aside().value(0)));
        if (!kept.open(QIODevice::ReadOnly) || !kept.seek(offset)) return {};
        return kept.read(kJournalPage);
    }
    QTemporaryDir dir;
};

// The old label's page is never read by a run: it runs and records as with a
// whole journal, and the operator's listing then finds the damage.
TEST_F(DamagedJournalTest, DamageInOldLabelsDoesNotStopARunButIsFoundByTheListing) {
    const long long page = journalWithDamagedLabel(path(), 3000, "A100");
    ASSERT_GT(page, 0);
    {
        QString notice;
        const auto journal = LabelJournal::open(path(), &notice, JournalCheck::Header);
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        const std::int64_t run = journal->startRun({{"serial", "B,50"}, false, 0});
        for (int k = 1; k <= 50; ++k) {
            LabelRecord label;
            label.item = k;
            label.content = "B" + QString::number(k);
            journal->record(run, label);
        }
        journal->endRun(run, RunEnd::Done);
        EXPECT_TRUE(journal->madeBefore("B7").has_value());
        EXPECT_FALSE(journal->madeBefore("C1").has_value());
    }
    EXPECT_TRUE(aside().isEmpty());
    QString notice;
    const auto listing = LabelJournal::open(path(), &notice);
    EXPECT_TRUE(notice.contains(QStringLiteral("已损坏"))) << notice.toStdString();
    EXPECT_TRUE(listing->runs().empty());
    ASSERT_EQ(aside().size(), 1);
    EXPECT_EQ(asidePage(page), QByteArray(kJournalPage, '\x5a'));
}

// A page a call reads is damaged: the call fails telling so, the journal is
// kept in use until closed, then set aside, and the next open starts anew.
TEST_F(DamagedJournalTest, DamageMetByACallIsToldAndTheJournalSetAsideOnceClosed) {
    const long long page = journalWithDamagedLabel(path(), 3000, "A100");
    ASSERT_GT(page, 0);
    auto journal = LabelJournal::open(path(), nullptr, JournalCheck::Header);
    try {
        journal->labels(1);
        FAIL() << "read";
    } catch (const JournalError& error) {
        EXPECT_TRUE(error.damaged());
        EXPECT_TRUE(error.message().contains(QStringLiteral("已损坏"))) << error.message().toStdString();
    }
    EXPECT_TRUE(aside().isEmpty());
    journal.reset();
    ASSERT_EQ(aside().size(), 1);
    EXPECT_EQ(asidePage(page), QByteArray(kJournalPage, '\x5a'));
    QString notice;
    journal = LabelJournal::open(path(), &notice, JournalCheck::Header);
    EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
    EXPECT_TRUE(journal->runs().empty());
}

}  // namespace
}  // namespace tervona::batch
