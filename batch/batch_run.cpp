#include "batch/batch_run.h"

#include <algorithm>

#include "batch/gs1_items.h"
#include "batch/journal/run_journal.h"
#include "batch/run_plan.h"
#include "batch/source_rule.h"
#include "label/label_error.h"
#include "label/label_output.h"
#include "label/message_excerpt.h"
#include "label/operator_dialogs.h"
#include "label/system_error_text.h"
#include "label/temporary_file.h"

namespace tervona::batch {
namespace {

using Dialogs = label::OperatorDialogs;
using End = BatchOutcome::End;
using Kind = label::LabelError::Kind;


// Told once: the journal stopped recording during the run.
void tellJournalFailure(RunJournal* journal, Dialogs& dialogs) {
    if (!journal) return;
    const QString notice = journal->takeFailureNotice();
    if (!notice.isEmpty()) dialogs.message(Dialogs::Icon::Warning, notice, Dialogs::Buttons::Ok);
}

// Closes the source on every way out of the run.
struct OpenSource {
    std::unique_ptr<BatchSource> source;
    ~OpenSource() {
        if (source) source->close();
    }
};

// Where the run is when a failure stops it: the message and what goes out
// of the labels before it depend on that.
struct RunStep {
    bool preparingOutput = false;
    int item = 0;      // the item whose label is being made (0: none)
    QString content;   // its content
};

// Whether item k is made, for a run with `journal`: the guard passes over
// an item made before, or meanwhile by another run.
bool takes(RunJournal* journal, int k, const BatchItem& item) {
    return item.copies > 0 && (!journal || journal->takes(k, item.content));
}

// The item whose last copy is the run's last label (the output closes its
// last sheet or strip on it), or 0 when no chosen item has a copy. Looks
// from the end, so it reads one item in the usual case; a source read in
// order is read once from the first item instead, as stepping back would
// read it again from the start for each step. Items the guard passes over
// make no label; the one found is claimed for the run first, so that another
// run cannot take it after the labels before it are out. A failing item ends
// the forward search: the run stops there.
int lastLabelItem(BatchSource& source, const ItemSelection& chosen, int first, RunJournal* journal) {
    const auto chosenAndNew = [&](int k) { return chosen.contains(k) && !(journal && journal->skips(k)); };
    int from = chosen.count();
    if (source.readsInOrder()) {
        int last = 0;
        QString content;
        try {
            for (int k = chosen.next(first); k <= chosen.count(); k = chosen.next(k + 1)) {
                if (!chosenAndNew(k)) continue;
                const BatchItem item = source.item(k);
                if (item.copies == 0) continue;
                last = k;
                content = item.content;
            }
        } catch (const label::LabelError&) {
        }
        if (last == 0 || !journal || journal->takes(last, content)) return last;
        from = last - 1;  // another run took it meanwhile: step back from there
    }
    for (int k = from; k >= first; --k)
        if (chosenAndNew(k) && takes(journal, k, source.item(k))) return k;
    return 0;
}

// The item the run starts at: a resume point left by another source counts
// for nothing, and the operator is told once.
int firstItem(const ResumePoint& resume, const SourceIdentity& source, Dialogs& dialogs) {
    if (resume.fromItem <= 1) return 1;
    if (resume.boundTo && *resume.boundTo != source.text()) {
        dialogs.message(Dialogs::Icon::Information, kOtherSourceMessage, Dialogs::Buttons::Ok);
        return 1;
    }
    return resume.fromItem;
}

// The labels themselves: the chosen items in order, each as many times as its
// copies, until the end or a cancel. Items the guard passes over count as done.
void makeItems(BatchShell& shell, BatchSource& source, const QString& folder, const ItemSelection& chosen,
               RunJournal* journal, BatchOutcome& outcome, RunStep& step, Dialogs& dialogs) {
    const int first = outcome.firstItem;
    shell.startProgress(outcome.count);
    if (first > 1) shell.advanceProgress(first - 1, outcome.count);
    const int lastItem = lastLabelItem(source, chosen, first, journal);
    for (int k = chosen.next(first); k <= outcome.count; k = chosen.next(k + 1)) {
        const bool madeBefore = journal && journal->skips(k);
        const BatchItem item = madeBefore ? BatchItem() : source.item(k);
        if (madeBefore || (item.copies > 0 && !takes(journal, k, item))) {
            ++outcome.skipped;
            outcome.last = k;
            shell.advanceProgress(k, outcome.count);
            continue;
        }
        const QString path = folder.isEmpty() ? QString() : folder + item.pictureName;
        for (int copy = 1; copy <= item.copies; ++copy) {
            if (journal && journal->mustStop()) throw label::LabelError(journal->takeFailureNotice());
            tellJournalFailure(journal, dialogs);
            if (shell.cancelRequested()) {
                outcome.end = End::Cancelled;
                return;
            }
            if (copy == 1) shell.applyItem(item);
            step = {false, k, item.content};
            shell.makeLabel(k, path, k == lastItem && copy == item.copies);
            step = {};
            if (outcome.first == 0) outcome.first = k;
            ++outcome.made;
        }
        outcome.last = k;
        shell.advanceProgress(k, outcome.count);
    }
    outcome.end = End::Completed;
}

// Why a run over a source with items made no label: a start after every
// chosen item, or copies 0 throughout.
QString nothingMadeMessage(const BatchOutcome& outcome, const ItemSelection& chosen) {
    if (chosen.next(outcome.firstItem) > outcome.count)
        return QStringLiteral("从第 %1 个开始，但所选的项目都在它之前，没有生成任何标签。").arg(outcome.firstItem);
    return QStringLiteral("所选项目的份数都为 0，没有生成任何标签。");
}

RunEnd journalEnd(BatchOutcome::End end) {
    switch (end) {
        case End::Completed: return RunEnd::Done;
        case End::Cancelled: return RunEnd::Cancelled;
        case End::Failed: return RunEnd::Failed;
        case End::NotStarted: break;
    }
    return RunEnd::Running;
}

// The run's end goes into the journal before the operator is told of it.
void recordEnd(RunJournal* journal, const BatchOutcome& outcome, Dialogs& dialogs) {
    if (!journal) return;
    journal->end(journalEnd(outcome.end), outcome.message);
    tellJournalFailure(journal, dialogs);
}

// The one message a failure ends the run with. A label that could not be
// made is named by its item; a check or the output names its own.
label::LabelError failureShown(const label::LabelError& error, const RunStep& step) {
    if (step.preparingOutput)
        return label::LabelError(error.message(), error.kind(), Dialogs::Icon::Warning);
    if (step.item > 0 && error.kind() == Kind::Refused)
        return label::LabelError(labelNotMadeMessage(step.item, step.content, error.message()));
    return error;
}

// After a failure: the labels made before it still go out, unless the
// output itself has stopped. Returns the failure to report: that of an
// earlier label, when one of those could not go out, else `failure`.
label::LabelError labelsBeforeFailureOut(label::LabelOutput& output, const label::LabelError& failure) {
    if (failure.kind() == Kind::Output) {
        output.abandon();
        return failure;
    }
    try {
        output.finish();
    } catch (const label::LabelError& error) {
        return error;
    }
    return failure;
}

void fail(BatchOutcome& outcome, RunJournal* journal, Dialogs& dialogs, const label::LabelError& error) {
    outcome.end = End::Failed;
    outcome.message = error.message();
    recordEnd(journal, outcome, dialogs);
    dialogs.message(error.icon(), error.message(), Dialogs::Buttons::Ok);
}

void closingMessage(const BatchOutcome& outcome, bool writesFiles, const QString& folder,
                    const QString& note, Dialogs& dialogs) {
    if (outcome.end == End::Cancelled) {
        dialogs.message(Dialogs::Icon::None, QStringLiteral("取消成功！"), Dialogs::Buttons::Ok);
    } else if (writesFiles) {
        QString text = outcome.chosen ? QStringLiteral("共 %1 个中选了 %2 个，全部完成，是否打开文件夹查看？")
                                            .arg(outcome.count)
                                            .arg(*outcome.chosen)
                                      : QString::number(outcome.count) + QStringLiteral(" 个全部完成，是否打开文件夹查看？");
        if (!note.isEmpty()) text += QLatin1Char('\r') + note;
        if (dialogs.message(Dialogs::Icon::Information, text, Dialogs::Buttons::YesNo) ==
            Dialogs::Answer::Yes)
            dialogs.openWithDesktop(folder);
    }
}

}  // namespace

QString startBeyondTheEndMessage(int fromItem, int count) {
    return QStringLiteral("从第 %1 个开始，但数据源只有 %2 个，没有生成任何标签。\r"
                          "请检查开始的序号是否属于这个数据源。")
        .arg(fromItem)
        .arg(count);
}

QString labelNotMadeMessage(int k, const QString& content, const QString& reason) {
    return QStringLiteral("第 %1 个二维码无法生成，批量已停止，之前的文件都已保留。\r内容：%2\r%3")
        .arg(k)
        .arg(label::messageExcerpt(content), reason);
}

BatchOutcome runBatch(RunPlan& plan, BatchShell& shell, Dialogs& dialogs, const ResumePoint& resume,
                      RunJournal* journal) {
    BatchOutcome outcome;
    QString folder;
    OpenSource open;
    RunStep step;
    if (journal) plan.checks().setRecorder(journal);
    try {
        const int pictureWidthPx = shell.prepare();
        // A stage that places labels on sheets refuses sizes that leave no
        // sheet, and a run that prints asks for its printer, before the
        // folder is asked for.
        step.preparingOutput = true;
        plan.output().prepare(pictureWidthPx);
        step.preparingOutput = false;
        if (plan.writesFiles()) {
            const std::optional<QString> resolved = plan.resolveOutputFolder();
            if (!resolved) return outcome;
            folder = *resolved;
            // Files a killed run was writing never got a name: they go now.
            label::removeLeftoverTemporaries(folder);
        }
        open.source = plan.chooseSource();
        if (!open.source) {
            outcome.end = End::Failed;
            dialogs.message(Dialogs::Icon::Information, kNoSourceMessage,
                            Dialogs::Buttons::Ok);
            return outcome;
        }
        const std::optional<int> count = open.source->open();
        if (!count) return outcome;
        outcome.count = *count;
        const std::optional<ItemSelection> chosen = shell.chooseItems(outcome.count);
        if (chosen && chosen->chosen() == 0) throw label::LabelError(noItemsChosenMessage(outcome.count));
        if (chosen) outcome.chosen = chosen->chosen();
        outcome.source = open.source->identity();
        outcome.firstItem = firstItem(resume, outcome.source, dialogs);
        if (outcome.firstItem > 1 && outcome.firstItem > outcome.count)
            throw label::LabelError(startBeyondTheEndMessage(outcome.firstItem, outcome.count));
        if (plan.gs1()) checkGs1Items(*open.source, chosen.value_or(ItemSelection(outcome.count)), outcome.firstItem);
        if (journal && !journal->begin(outcome.source, plan.destination() == label::Destination::Printer,
                                       *open.source, outcome.firstItem, outcome.count, dialogs))
            return outcome;
        const ItemSelection items = chosen.value_or(ItemSelection(outcome.count));
        makeItems(shell, *open.source, folder, items, journal, outcome, step, dialogs);
        // Items made before and passed over count as made; a source with items
        // of which nothing was made is a mistake to point out.
        if (outcome.end == End::Completed && outcome.count > 0 && outcome.made == 0 && outcome.skipped == 0)
            throw label::LabelError(nothingMadeMessage(outcome, items));
        plan.output().finish();
    } catch (const label::LabelError& error) {
        fail(outcome, journal, dialogs, labelsBeforeFailureOut(plan.output(), failureShown(error, step)));
        return outcome;
    } catch (const std::exception& error) {
        // A label setting that holds no number and the like.
        fail(outcome, journal, dialogs,
             labelsBeforeFailureOut(plan.output(), failureShown(label::LabelError(label::exceptionText(error)), step)));
        return outcome;
    }
    recordEnd(journal, outcome, dialogs);
    closingMessage(outcome, plan.writesFiles(), folder, plan.completionNote(), dialogs);
    return outcome;
}

}  // namespace tervona::batch
