// The run's steps in order, its closing messages and how each failure ends it.
#include "batch/batch_run.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <map>
#include <thread>

#include "label/label_error.h"
#include "batch/label_file_writer.h"
#include "label/label_output.h"
#include "tests/batch/fake_batch_shell.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::batch {
namespace {

using Dialogs = label::OperatorDialogs;
using End = BatchOutcome::End;
using testing::FakeShell;
using testing::runBatch;

// Each test gets a fresh FakeShell and ScriptedDialogs, sets the shell's fields first, and then
// calls run(), which passes both to runBatch.
class BatchRunTest : public ::testing::Test {
protected:
    // With writesFiles false the run is a print run. The test at 53 shows that such a run asks for
    // no folder, gives each label an empty path and shows no closing message.
    BatchOutcome run(bool writesFiles = true) { return runBatch(shell, writesFiles, dialogs); }
    FakeShell shell;
    label::testing::ScriptedDialogs dialogs;
};

TEST_F(BatchRunTest, StepsRunInOrderAndTheCountIsReported) {
    // The completion box asks Yes or No. Answering Yes makes the dialogs record the output folder
    // as opened, which is checked at 43.
    dialogs.messageAnswer = Dialogs::Answer::Yes;
    const BatchOutcome outcome = run();
    // Progress is reported once before the first item and once after each item. The counts are
    // items passed, not labels made. Only the final put carries "last". Then finish writes what
    // was made, and close ends the source.
    EXPECT_EQ(shell.steps, QStringList({"prepare", "folder", "source", "open", "progress 0/2", "apply c1",
                                        "put 1 /out/n1", "progress 1/2", "apply c2", "put 2 /out/n2 last",
                                        "progress 2/2", "finish", "close"}));
    EXPECT_EQ(outcome.end, End::Completed);
    EXPECT_EQ(outcome.made, 2);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("2 个全部完成，是否打开文件夹查看？")});
    EXPECT_EQ(dialogs.messageKinds[0], std::pair(Dialogs::Icon::Information, Dialogs::Buttons::YesNo));
    EXPECT_EQ(dialogs.opened, QStringList{"/out/"});
}

TEST_F(BatchRunTest, QuantityZeroStillShowsTheCompletionBox) {
    // With no items the run still completes and shows the box with 0.
    shell.count = 0;
    EXPECT_EQ(run().end, End::Completed);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("0 个全部完成，是否打开文件夹查看？")});
    EXPECT_TRUE(dialogs.opened.isEmpty());  // the operator said No
}

TEST_F(BatchRunTest, PrintRunAsksForNoFolderAndShowsNoMessage) {
    run(false);
    EXPECT_FALSE(shell.steps.contains("folder"));
    // The put line has an empty path here, which is why two spaces stand between the item number
    // and "last".
    EXPECT_TRUE(shell.steps.contains("put 2  last")) << shell.steps.join(", ").toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(BatchRunTest, NoSourceIsReportedAfterTheFolderQuestion) {
    // With count -1 the run stops at the source step. The folder question has already been asked
    // by then, and the message comes in an information box with OK.
    shell.count = -1;
    EXPECT_EQ(run().end, End::Failed);
    EXPECT_EQ(shell.steps, QStringList({"prepare", "folder", "source"}));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("无法生成二维码，请先选择文件。")});
    EXPECT_EQ(dialogs.messageKinds[0], std::pair(Dialogs::Icon::Information, Dialogs::Buttons::Ok));
}

TEST_F(BatchRunTest, NoFolderEndsTheRunBeforeAnySourceIsOpened) {
    // Without a folder the run ends silently as NotStarted, and no source is ever requested.
    shell.folder.reset();
    EXPECT_EQ(run().end, End::NotStarted);
    EXPECT_EQ(shell.steps, QStringList({"prepare", "folder"}));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(BatchRunTest, UndefinedSheetIsRefusedBeforeTheFolderQuestion) {
    // A failed prepare ends the run before the folder question. Finish still runs, and the failure
    // text is shown with a warning icon.
    shell.prepareFails = true;
    EXPECT_EQ(run().end, End::Failed);
    EXPECT_EQ(shell.steps, QStringList({"prepare", "finish"}));
    EXPECT_EQ(dialogs.messages, QStringList{"sheet size"});
    EXPECT_EQ(dialogs.messageKinds[0].first, Dialogs::Icon::Warning);
}

TEST_F(BatchRunTest, CancelStopsBeforeTheNextItemAndKeepsWhatWasMade) {
    // The cancel comes before item 2, so made is 1. Item 1's label still reaches finish, the
    // source is closed last, and the cancel message has no icon.
    shell.cancelAt = 2;
    const BatchOutcome outcome = run();
    EXPECT_EQ(outcome.end, End::Cancelled);
    EXPECT_EQ(outcome.made, 1);
    EXPECT_FALSE(shell.steps.contains("apply c2"));
    EXPECT_TRUE(shell.steps.contains("finish"));  // item 1 is still written
    EXPECT_EQ(shell.steps.last(), "close");
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("取消成功！")});
    EXPECT_EQ(dialogs.messageKinds[0], std::pair(Dialogs::Icon::None, Dialogs::Buttons::Ok));
}

TEST_F(BatchRunTest, LabelThatCannotBeMadeStopsTheRunNamingItsItem) {
    shell.count = 3;
    // Item 2 of 3 is refused. Its label is never put and item 3 is never applied. The message is
    // built from the item number, its content "c2" and the reason.
    shell.refuseAt = 2;
    EXPECT_EQ(run().end, End::Failed);
    EXPECT_FALSE(shell.steps.contains("put 2 /out/n2"));
    EXPECT_FALSE(shell.steps.contains("apply c3"));
    // Item 1 still goes out; the source is closed.
    EXPECT_EQ(shell.steps.mid(shell.steps.size() - 2), QStringList({"finish", "close"}));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0], labelNotMadeMessage(2, "c2", QStringLiteral("所选条码类型不能编码这个内容")));
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("第 2 个二维码无法生成")));
}

TEST_F(BatchRunTest, OutputFailureIsShownAsTheOutputNamedIt) {
    // When the output fails at item 2, the run ends with abandon instead of finish. The message is
    // the output's own text naming the file.
    shell.output_.failAt = 2;
    EXPECT_EQ(run().end, End::Failed);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("无法创建文件：/out/n2.png")});
    EXPECT_EQ(shell.steps.mid(shell.steps.size() - 2), QStringList({"abandon", "close"}));
}

TEST_F(BatchRunTest, CopiesRepeatAnItemAndZeroPassesItOver) {
    shell.count = 4;
    // The map gives copies per item, and item 1 keeps one copy. Trace: item 2 has 0 copies, so
    // progress 2/4 shows with no apply. Item 3 is put twice, and its second put is "last" because
    // item 4 also has 0 copies. So last marks the run's final label, not its final item.
    shell.copies = {{2, 0}, {3, 2}, {4, 0}};
    const BatchOutcome outcome = run();
    EXPECT_EQ(shell.steps, QStringList({"prepare", "folder", "source", "open", "progress 0/4", "apply c1",
                                        "put 1 /out/n1", "progress 1/4", "progress 2/4", "apply c3", "put 3 /out/n3",
                                        "put 3 /out/n3 last", "progress 3/4", "progress 4/4", "finish", "close"}));
    EXPECT_EQ(outcome.end, End::Completed);
    EXPECT_EQ(outcome.last, 4);
    // Here made counts labels (3), while outcome.last is the last item passed (4). chosen stays
    // false because no selection was set.
    EXPECT_EQ(outcome.made, 3);  // labels: item 1 once, item 3 twice
    EXPECT_FALSE(outcome.chosen);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("4 个全部完成，是否打开文件夹查看？")});
}

TEST_F(BatchRunTest, OnlyChosenItemsAreMadeAndTheMessageSaysHowManyOfHowMany) {
    shell.count = 5;
    // Deselecting items 1, 3 and 5 leaves items 2 and 4. Item 4's three copies give three puts,
    // and only the third is "last".
    shell.choice = ItemSelection(5);
    shell.choice->set(1, false);
    shell.choice->set(3, false);
    shell.choice->set(5, false);
    shell.copies = {{4, 3}};
    const BatchOutcome outcome = run();
    EXPECT_EQ(shell.steps.filter("put "), QStringList({"put 2 /out/n2", "put 4 /out/n4", "put 4 /out/n4",
                                                        "put 4 /out/n4 last"}));
    EXPECT_EQ(shell.steps.filter("apply "), QStringList({"apply c2", "apply c4"}));
    // chosen counts the items that were chosen (2), not their labels (4). The message names both
    // the total and the chosen count.
    EXPECT_EQ(outcome.chosen, 2);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("共 5 个中选了 2 个，全部完成，是否打开文件夹查看？")});
}

TEST_F(BatchRunTest, ChoiceWithoutItemsEndsTheRunBeforeAnyLabel) {
    shell.count = 3;
    shell.choice = ItemSelection(3);
    // With nothing chosen the run fails before any label, and the source is still closed.
    shell.choice->setAll(false);
    EXPECT_EQ(run().end, End::Failed);
    EXPECT_TRUE(shell.steps.filter("put ").isEmpty());
    EXPECT_EQ(dialogs.messages, QStringList{noItemsChosenMessage(3)});
    EXPECT_EQ(shell.steps.last(), "close");
}

TEST_F(BatchRunTest, CancelBetweenCopiesKeepsTheItemForAResume) {
    // The cancel comes after two of item 1's three copies. made counts those 2 labels, but last
    // stays 0 because item 1 was never finished.
    shell.copies = {{1, 3}};
    shell.cancelAt = 3;
    const BatchOutcome outcome = run();
    EXPECT_EQ(outcome.end, End::Cancelled);
    EXPECT_EQ(shell.steps.filter("put ").size(), 2);
    EXPECT_EQ(outcome.made, 2);
    EXPECT_EQ(outcome.last, 0);  // item 1 is made again, whole, when the run resumes
}

// The labels before a refused one are still on their way to the disk when it
// is refused: they must be written all the same.
TEST(BatchRunWithFiles, LabelsQueuedBeforeARefusedLabelAreWritten) {
    QTemporaryDir dir;
    // The writer calls this hook for each label. Delaying label 1 by 200 ms keeps labels 1 and 2
    // queued when item 3 throws, so the check at 187 shows the failed run still lets the queued
    // writes finish.
    LabelFileWriter writer([](int k, const QString&) {
        if (k == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the disk is slow
    });
    class Shell : public FakeShell {
    public:
        explicit Shell(label::LabelOutput& output) : files(output) {}
        void makeLabel(int k, const QString& path, bool last) override {
            // Item 3 throws a LabelError. Every other item puts a 20 by 20 white PNG into the
            // writer, passing on the last flag.
            if (k == 3) throw label::LabelError("refused");
            QImage image(20, 20, QImage::Format_RGB888);
            image.fill(Qt::white);
            files.put({image, k, path, label::PictureType::Png, last});
        }
        label::LabelOutput& output() override { return files; }
        label::LabelOutput& files;
    } shell(writer);
    // The folder is the temporary directory with a trailing separator. The files n1.png and n2.png
    // are expected directly inside it.
    shell.folder = dir.path() + "/";
    shell.count = 3;
    label::testing::ScriptedDialogs dialogs;
    EXPECT_EQ(runBatch(shell, true, dialogs).end, End::Failed);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"n1.png", "n2.png"}));
}

TEST(LabelNotMadeMessage, QuotesTheFirstFortyCharacters) {
    // The 40 'a' characters are quoted and followed by an ellipsis and a carriage return. "REST"
    // lies past the cut and must not appear. Short content such as the two Han characters is
    // quoted whole, with no ellipsis.
    const QString content = QString(40, 'a') + "REST";
    const QString message = labelNotMadeMessage(7, content, "why");
    EXPECT_TRUE(message.contains(QStringLiteral("内容：") + QString(40, 'a') + QStringLiteral("…\r")));
    EXPECT_FALSE(message.contains("REST"));
    EXPECT_TRUE(message.endsWith("why"));
    EXPECT_TRUE(labelNotMadeMessage(1, QStringLiteral("汉字"), "x").contains(QStringLiteral("内容：汉字\r")));
}

// The quote stays on the message's own line and never ends in half a character.
TEST(LabelNotMadeMessage, QuotesWholeCharactersOnOneLine) {
    // The emoji is a surrogate pair. With 39 'a' before it, a cut at 40 UTF-16 units would fall
    // inside the pair, so the quote keeps the whole emoji.
    const QString emoji = QString::fromUtf16(u"😀");
    const QString cutAtAPair = labelNotMadeMessage(1, QString(39, 'a') + emoji + "REST", "why");
    EXPECT_TRUE(cutAtAPair.contains(QStringLiteral("内容：") + QString(39, 'a') + emoji + QStringLiteral("…\r")));
    // Both "\r\n" and "\n" each become one space ("a\r\nb\nc" gives "a b c"), so the quote stays
    // on one line ahead of the reason.
    EXPECT_TRUE(labelNotMadeMessage(1, "a\r\nb\nc", "why").contains(QStringLiteral("内容：a b c\rwhy")));
}

TEST_F(BatchRunTest, AResumedRunCountsTheLabelsItMadeFromItsFirstItem) {
    shell.count = 5;
    // Starting at item 4 of 5 gives first 4 and last 5. made counts only the labels of this run,
    // items 4 and 5, so it is 2.
    const BatchOutcome outcome = runBatch(shell, true, dialogs, 4);
    EXPECT_EQ(outcome.end, End::Completed);
    EXPECT_EQ(outcome.first, 4);
    EXPECT_EQ(outcome.last, 5);
    EXPECT_EQ(outcome.made, 2);
}

// A start beyond the last item makes nothing (no duplicate of the last
// item) and says so; the run failed, as the number fits no item.
TEST_F(BatchRunTest, AStartBeyondTheLastItemMakesNothingAndSaysSo) {
    shell.count = 3;
    // A start of 50 against 3 items fits no item. The run fails without a put, and the message
    // names the start and the count.
    const BatchOutcome outcome = runBatch(shell, true, dialogs, 50);
    EXPECT_EQ(outcome.end, End::Failed);
    EXPECT_EQ(outcome.made, 0);
    EXPECT_TRUE(shell.steps.filter("put").isEmpty()) << shell.steps.join(", ").toStdString();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("从第 50 个开始，但数据源只有 3 个，没有生成任何标签。\r"
                                                           "请检查开始的序号是否属于这个数据源。")});
}

// A run over items that makes no label is a mistake to point out: a start
// after every chosen item, or copies 0 throughout.
TEST_F(BatchRunTest, AStartAfterEveryChosenItemMakesNothingAndSaysSo) {
    shell.count = 5;
    shell.choice = ItemSelection(5);
    // Items 3 to 5 are deselected and the run starts at 3, so both chosen items lie before the
    // start.
    for (int k = 3; k <= 5; ++k) shell.choice->set(k, false);
    const BatchOutcome outcome = runBatch(shell, true, dialogs, 3);
    EXPECT_EQ(outcome.end, End::Failed);
    EXPECT_TRUE(shell.steps.filter("put").isEmpty()) << shell.steps.join(", ").toStdString();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("从第 3 个开始，但所选的项目都在它之前，没有生成任何标签。")});
}

TEST_F(BatchRunTest, CopiesZeroThroughoutMakesNothingAndSaysSo) {
    shell.count = 3;
    // Every item has 0 copies, so nothing is made and the run fails with its own message.
    shell.copies = {{1, 0}, {2, 0}, {3, 0}};
    const BatchOutcome outcome = run();
    EXPECT_EQ(outcome.end, End::Failed);
    EXPECT_TRUE(shell.steps.filter("put").isEmpty()) << shell.steps.join(", ").toStdString();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("所选项目的份数都为 0，没有生成任何标签。")});
}

// A source read in order, as a query's rows: an earlier item reads again
// from the first. Counts the rows it reads.
class InOrderSource : public testing::FakeSource {
public:
    // rowsRead refers to the shell's counter, so the test can still read it after the run has
    // destroyed the source.
    InOrderSource(QStringList& steps, int count, std::map<int, int> copies, long long& rowsRead)
        : FakeSource(steps, count, std::move(copies)), rowsRead_(rowsRead) {}
    // Reading goes forward from position_, and an earlier item restarts from 0. Example: reading 5
    // and then 3 adds 5 and then 3. Reading 1 to n in order adds n in all.
    BatchItem item(int k) override {
        if (k < position_) position_ = 0;
        rowsRead_ += k - position_;
        position_ = k;
        return FakeSource::item(k);
    }
    // This tells the run that this source must be read forward.
    bool readsInOrder() const override { return true; }

private:
    long long& rowsRead_;
    int position_ = 0;
};

// Trailing rows with copies 0 once made the search for the last label read
// the rows again from the first for each of them: the square of the count.
TEST_F(BatchRunTest, TrailingCopiesZeroOfARunReadInOrderReadTheRowsTwiceAtMost) {
    class InOrderShell : public FakeShell {
    public:
        // Each source shares the shell's steps, count, copies and rowsRead.
        std::unique_ptr<BatchSource> chooseSource() override {
            return std::make_unique<InOrderSource>(steps, count, copies, rowsRead);
        }
        long long rowsRead = 0;
    };
    InOrderShell inOrder;
    inOrder.count = 2000;
    // Items 11 to 2000 have 0 copies, so only 10 labels are made and item 10's label must be
    // "last". Finding that means reading past the 1990 zero-copy rows, and the bound at 286 allows
    // 4000 row reads in all.
    for (int k = 11; k <= inOrder.count; ++k) inOrder.copies[k] = 0;
    const BatchOutcome outcome = runBatch(inOrder, true, dialogs);
    EXPECT_EQ(outcome.end, End::Completed);
    EXPECT_EQ(outcome.made, 10);
    EXPECT_TRUE(inOrder.steps.contains("put 10 /out/n10 last")) << inOrder.steps.join(", ").toStdString();
    EXPECT_LE(inOrder.rowsRead, 2 * inOrder.count);
}

}  // namespace
}  // namespace tervona::batch
