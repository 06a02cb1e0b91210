// A run with its journal: what it records and when, the duplicate guard's
// choices, a journal that cannot work, and the resume point bound to its source.
#include "batch/journal/run_journal.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "batch/batch_run.h"
#include "batch/label_file_writer.h"
#include "batch/run_checks.h"
#include "tests/batch/fake_batch_shell.h"
#include "tests/batch/journal/damaged_journal.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::batch {
namespace {

using End = BatchOutcome::End;
using testing::FakeShell;
using testing::runBatch;

// Records the labels the run hands on, as a file run's output would.
class RecordingShell : public FakeShell {
public:
    // Holds a reference, so the RunChecks must outlive the shell; in run() it is declared before
    // the shell and is therefore destroyed after it.
    explicit RecordingShell(RunChecks& checks) : checks_(checks) {}
    // Each label is first checked, then made by the fake shell, then reported as written under the
    // shell's path plus ".png". For example, k=2 with path "/out/n2" is recorded as "/out/n2.png",
    // which the first test reads back.
    void makeLabel(int k, const QString& path, bool last) override {
        label::ComposedLabel composed;
        // The content "c" + k is what the journal stores for item k, so "c1", "c2" and so on are
        // the contents the tests compare and the duplicate guard matches on.
        checks_.check(k, "c" + QString::number(k), composed, settings_);
        FakeShell::makeLabel(k, path, last);
        checks_.written(k, path + ".png");
    }

private:
    RunChecks& checks_;
    label::LabelSettings settings_;
};

class RunJournalTest : public ::testing::Test {
protected:
    // Each test gets a fresh journal file inside its own temporary folder, so no test sees
    // another's runs.
    void SetUp() override { store = LabelJournal::open(dir.filePath("journal.db").toStdString()); }

    // A run of `count` items "c1", "c2", ... with the guard given.
    BatchOutcome run(int count, DuplicateGuard guard, const ResumePoint& resume = {}) {
        RunChecks checks(false, false);
        // The empty second argument is the open-failure message; with a real store no failure is
        // reported.
        RunJournal journal(store.get(), {}, guard);
        // Without this the checks would not reach the journal, and nothing would be recorded for
        // the run.
        checks.setRecorder(&journal);
        RecordingShell shell(checks);
        shell.count = count;
        const BatchOutcome outcome = runBatch(shell, true, dialogs, resume, &journal);
        // The shell's steps are kept after it goes out of scope so puts() can inspect the last
        // run.
        lastSteps = shell.steps;
        return outcome;
    }
    // Contents come back in the order the store lists the run's labels, which the tests expect to
    // be item order.
    QStringList contentsOf(std::int64_t run) {
        QStringList contents;
        for (const LabelRecord& label : store->labels(run)) contents << label.content;
        return contents;
    }
    // Each "put " step is one label handed to output; a trailing " last" marks the run's final
    // label.
    QStringList puts() const { return lastSteps.filter(QRegularExpression("^put ")); }

    // Declared before store, so the journal is closed before the temporary folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<LabelJournal> store;
    label::testing::ScriptedDialogs dialogs;
    QStringList lastSteps;
};

TEST_F(RunJournalTest, ARunIsRecordedWithItsSourceLabelsAndEnd) {
    run(3, DuplicateGuard::Off);
    const std::vector<RunSummary> runs = store->runs();
    ASSERT_EQ(runs.size(), 1u);
    // The fake shell identifies its source as "fake" plus its item count, here 3.
    EXPECT_EQ(runs[0].source, (SourceIdentity{"fake", "3"}));
    EXPECT_EQ(runs[0].end, RunEnd::Done);
    EXPECT_EQ(contentsOf(runs[0].id), QStringList({"c1", "c2", "c3"}));
    EXPECT_EQ(store->labels(runs[0].id)[1].file, "/out/n2.png");
}

// refuseAt = 2 makes the second item fail, so only c1 is recorded as out, and the run's recorded
// message is the one the operator was last shown.
TEST_F(RunJournalTest, AFailedRunRecordsItsMessageAndOnlyTheLabelsOut) {
    RunChecks checks(false, false);
    RunJournal journal(store.get(), {}, DuplicateGuard::Off);
    checks.setRecorder(&journal);
    RecordingShell shell(checks);
    shell.count = 3;
    shell.refuseAt = 2;
    EXPECT_EQ(runBatch(shell, true, dialogs, {}, &journal).end, End::Failed);
    const RunSummary recorded = store->runs().at(0);
    EXPECT_EQ(recorded.end, RunEnd::Failed);
    EXPECT_EQ(recorded.message, dialogs.messages.last());
    EXPECT_EQ(contentsOf(recorded.id), QStringList{"c1"});
}

struct GuardCase {
    const char* name;
    DuplicateGuard guard;
    // std::nullopt stands for the operator closing the question without choosing.
    std::optional<int> answer;  // the operator's choice when asked
    End end;
    QStringList made;           // labels the second run puts out
};

class DuplicateGuardTest : public RunJournalTest, public ::testing::WithParamInterface<GuardCase> {};

// The first run made c1 and c2; the second has c1..c4.
TEST_P(DuplicateGuardTest, ItemsMadeBeforeAreHandledAsTheGuardSays) {
    // Two runs share one journal: the unguarded first run records c1 and c2, so they count as made
    // for the guarded second run.
    const GuardCase& row = GetParam();
    run(2, DuplicateGuard::Off);
    dialogs.chooseAnswer = row.answer;
    const BatchOutcome outcome = run(4, row.guard);
    EXPECT_EQ(outcome.end, row.end);
    EXPECT_EQ(puts(), row.made);
    // Only the Ask guard puts a question to the operator, and then exactly once.
    EXPECT_EQ(dialogs.chooseQuestions.size(), row.guard == DuplicateGuard::Ask ? 1 : 0);
}

const QStringList kAll{"put 1 /out/n1", "put 2 /out/n2", "put 3 /out/n3", "put 4 /out/n4 last"};
// Items 1 and 2 are skipped, but item 4 still carries " last", since the guard does not change
// which label ends the run.
const QStringList kNew{"put 3 /out/n3", "put 4 /out/n4 last"};

// In the Ask rows, answer 0 skips made items, 1 makes all of them, 2 cancels, and a closed dialog
// also leaves the run not started.
INSTANTIATE_TEST_SUITE_P(
    Choices, DuplicateGuardTest,
    ::testing::Values(GuardCase{"Off", DuplicateGuard::Off, {}, End::Completed, kAll},
                      GuardCase{"SkipMade", DuplicateGuard::SkipMade, {}, End::Completed, kNew},
                      GuardCase{"Refuse", DuplicateGuard::Refuse, {}, End::Failed, {}},
                      GuardCase{"AskSkip", DuplicateGuard::Ask, 0, End::Completed, kNew},
                      GuardCase{"AskAll", DuplicateGuard::Ask, 1, End::Completed, kAll},
                      GuardCase{"AskCancel", DuplicateGuard::Ask, 2, End::NotStarted, {}},
                      GuardCase{"AskClosed", DuplicateGuard::Ask, std::nullopt, End::NotStarted, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// All 7 items were made before. Answer 2 cancels the second run, so only the question text
// matters; it names the count and lists items up to the fifth but not the sixth.
TEST_F(RunJournalTest, TheQuestionShowsHowManyAndTheFirstWithTheirDates) {
    run(7, DuplicateGuard::Off);
    dialogs.chooseAnswer = 2;
    run(7, DuplicateGuard::Ask);
    ASSERT_EQ(dialogs.chooseQuestions.size(), 1);
    const QString question = dialogs.chooseQuestions[0];
    EXPECT_TRUE(question.startsWith(QStringLiteral("有 7 个内容已经生成过"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("第 5 个：c5（")));
    EXPECT_FALSE(question.contains(QStringLiteral("第 6 个")));
}

TEST_F(RunJournalTest, ReprintsDoNotCountAsMade) {
    // The trailing 1 marks this journal's run as a reprint; its labels must not make a later
    // SkipMade run skip anything.
    RunJournal reprint(store.get(), {}, DuplicateGuard::Off, 1);
    RunChecks checks(false, false);
    checks.setRecorder(&reprint);
    RecordingShell shell(checks);
    runBatch(shell, true, dialogs, {}, &reprint);
    EXPECT_EQ(run(2, DuplicateGuard::SkipMade).skipped, 0);
}

TEST_F(RunJournalTest, GuardWithoutAJournalStopsBeforeTheFirstLabel) {
    // A null store with a message means the journal could not be opened. Under a guard the run
    // fails before any label and shows one message.
    RunJournal journal(nullptr, QStringLiteral("无法打开生成记录 x"), DuplicateGuard::SkipMade);
    FakeShell shell;
    EXPECT_EQ(runBatch(shell, true, dialogs, {}, &journal).end, End::Failed);
    EXPECT_TRUE(shell.steps.filter(QRegularExpression("^put ")).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("防止重复")));
}

class UnopenedJournalTest : public RunJournalTest, public ::testing::WithParamInterface<DuplicateGuard> {};

// A journal that cannot be opened keeps every run from starting, so that no
// label goes unrecorded.
TEST_P(UnopenedJournalTest, StopsTheRunBeforeTheFirstLabel) {
    // Every guard, even Off, stops the run when the journal failed to open; the message starts
    // with the open error passed in.
    RunJournal journal(nullptr, QStringLiteral("无法打开生成记录 x"), GetParam());
    FakeShell shell;
    EXPECT_EQ(runBatch(shell, true, dialogs, {}, &journal).end, End::Failed);
    EXPECT_TRUE(shell.steps.filter(QRegularExpression("^put ")).isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("无法打开生成记录 x"))) << dialogs.messages[0].toStdString();
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("批量未开始")));
}

INSTANTIATE_TEST_SUITE_P(Guards, UnopenedJournalTest,
                         ::testing::Values(DuplicateGuard::Off, DuplicateGuard::SkipMade, DuplicateGuard::Ask));

// The page a run's first record is written into is damaged: even with the
// guard off the run stops before its next label, tells so, and the journal
// is set aside once closed.
TEST_F(RunJournalTest, ADamagedJournalStopsTheRunAtTheNextLabel) {
    // The open journal is closed first so its file can be removed and replaced by a damaged one.
    store.reset();
    const std::filesystem::path path = dir.filePath("journal.db").toStdString();
    std::filesystem::remove(path);
    ASSERT_GT(testing::journalWithDamagedLabel(path, 3000, "A3000"), 0);
    // JournalCheck::Header only checks the header at open, so the damage surfaces only when the
    // run writes its first record.
    store = LabelJournal::open(path, nullptr, JournalCheck::Header);
    EXPECT_EQ(run(4, DuplicateGuard::Off).end, End::Failed);
    // One label is already out when the damage is found, and the run stops before the second.
    EXPECT_EQ(puts().size(), 1);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("已损坏"))) << dialogs.messages.last().toStdString();
    // Closing the store is what moves the damaged file aside under a name matching
    // "journal.db.damaged-*".
    store.reset();
    EXPECT_EQ(QDir(dir.path()).entryList({"journal.db.damaged-*"}).size(), 1);
}

TEST_F(RunJournalTest, ARunWithoutAJournalToKeepGoesOnSilently) {
    // A null store with no message means no journal was wanted. The run completes with the shell's
    // two labels and says nothing about the journal.
    RunJournal journal(nullptr, {}, DuplicateGuard::Off);
    FakeShell shell;
    dialogs.messageAnswer = label::OperatorDialogs::Answer::No;
    EXPECT_EQ(runBatch(shell, true, dialogs, {}, &journal).end, End::Completed);
    EXPECT_EQ(shell.steps.filter(QRegularExpression("^put ")).size(), 2);
    EXPECT_EQ(dialogs.messages.filter(QStringLiteral("生成记录")).size(), 0);
}

// Another run of this machine is making c3 (or c4, the last) while this
// one runs: the guard passes over it as it comes, and the run's last label
// is the last one it makes.
struct MeanwhileCase {
    const char* name;
    DuplicateGuard guard;
    const char* claimed;
    End end;
    QStringList made;
};

class MadeMeanwhileTest : public RunJournalTest, public ::testing::WithParamInterface<MeanwhileCase> {};

TEST_P(MadeMeanwhileTest, IsPassedOverAsItComes) {
    const MeanwhileCase& row = GetParam();
    // A second handle on the same file plays another run: it claims one content in its own run
    // before this run reaches that item.
    const std::unique_ptr<LabelJournal> other = LabelJournal::open(dir.filePath("journal.db").toStdString());
    ASSERT_TRUE(other->claim(other->startRun({{"other", "1"}, false, 0}), row.claimed));
    const BatchOutcome outcome = run(4, row.guard);
    EXPECT_EQ(outcome.end, row.end);
    EXPECT_EQ(puts(), row.made);
    if (row.guard == DuplicateGuard::Refuse) {
        ASSERT_FALSE(dialogs.messages.isEmpty());
        EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("另一个批量"))) << dialogs.messages.last().toStdString();
    }
}

// When the claimed item is c4, item 3 becomes the run's last put and carries " last".
INSTANTIATE_TEST_SUITE_P(
    Guards, MadeMeanwhileTest,
    ::testing::Values(
        MeanwhileCase{"SkipMade", DuplicateGuard::SkipMade, "c3", End::Completed,
                      {"put 1 /out/n1", "put 2 /out/n2", "put 4 /out/n4 last"}},
        MeanwhileCase{"SkipMadeTheLast", DuplicateGuard::SkipMade, "c4", End::Completed,
                      {"put 1 /out/n1", "put 2 /out/n2", "put 3 /out/n3 last"}},
        MeanwhileCase{"Refuse", DuplicateGuard::Refuse, "c3", End::Failed, {"put 1 /out/n1", "put 2 /out/n2"}},
        MeanwhileCase{"Off", DuplicateGuard::Off, "c3", End::Completed,
                      {"put 1 /out/n1", "put 2 /out/n2", "put 3 /out/n3", "put 4 /out/n4 last"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A label is recorded pending just before its file gets its final name, and
// is out only once the file is there under that name.
TEST_F(RunJournalTest, AFileIsRecordedOnlyOnceItExists) {
    // Records whether each label's file exists when naming starts and when it is reported out.
    class FileCheckingRecorder : public LabelRecorder {
    public:
        void labelNaming(const LabelRecord& label, std::uint64_t) override {
            existedWhenNamed.push_back(QFileInfo::exists(label.file));
        }
        void labelOut(const LabelRecord& label) override { existed.push_back(QFileInfo::exists(label.file)); }
        std::vector<bool> existedWhenNamed;
        std::vector<bool> existed;
    } recorder;
    RunChecks checks(false, false);
    checks.setRecorder(&recorder);
    {
        // The writer's naming and written callbacks go straight to the checks, which pass them on
        // to the recorder.
        LabelFileWriter writer([&checks](int k, const QString& path, std::uint64_t inode) { checks.naming(k, path, inode); },
                               [&checks](int k, const QString& path) { checks.written(k, path); });
        QImage picture(20, 20, QImage::Format_RGB888);
        picture.fill(Qt::white);
        label::ComposedLabel composed;
        for (int k = 1; k <= 5; ++k) {
            checks.check(k, "c" + QString::number(k), composed, label::LabelSettings{});
            // Only item 5 is marked last, so the writer knows when the run's output ends.
            writer.put({picture, k, dir.filePath("n" + QString::number(k)), label::PictureType::Png, k == 5});
        }
        // The writer is destroyed at the end of the block, so every write and callback has
        // happened before the checks below.
        writer.finish();
    }
    EXPECT_EQ(recorder.existedWhenNamed, std::vector<bool>(5, false));
    EXPECT_EQ(recorder.existed, std::vector<bool>(5, true));
}

struct ResumeCase {
    const char* name;
    ResumePoint resume;
    int firstPut;
    bool told;  // the operator hears the run starts at 1
};

// It has no journal fixture, because only the resume point and the shell's source identity matter
// here.
class ResumeBindingTest : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeBindingTest, ARunResumesOnlyTheSourceItsPointBelongsTo) {
    const ResumeCase& row = GetParam();
    FakeShell shell;
    shell.count = 4;
    label::testing::ScriptedDialogs dialogs;
    const BatchOutcome outcome = runBatch(shell, true, dialogs, row.resume);
    EXPECT_EQ(outcome.firstItem, row.firstPut);
    EXPECT_EQ(shell.steps.filter(QRegularExpression("^put ")).first(),
              QString("put %1 /out/n%1").arg(row.firstPut) + (row.firstPut == 4 ? " last" : ""));
    EXPECT_EQ(dialogs.messages.contains(kOtherSourceMessage), row.told);
}

// The shell's source is "fake 4". A point bound to another or an empty source restarts at 1 and
// tells the operator. A point with no source applies as given, and a point of 1 needs no message.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResumeBindingTest,
    ::testing::Values(ResumeCase{"SameSource", ResumePoint(3, "fake 4"), 3, false},
                      ResumeCase{"OtherSource", ResumePoint(3, "fake 5"), 1, true},
                      ResumeCase{"UnknownSource", ResumePoint(3, ""), 1, true},
                      ResumeCase{"GivenForThisRun", ResumePoint(3), 3, false},
                      ResumeCase{"FromTheStart", ResumePoint(1, "fake 5"), 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch
