#include "batch/batch_run.h"

#include <algorithm>
#include <functional>

#include "batch/batch_error.h"
#include "batch/journal/run_journal.h"
#include "batch/label_output.h"
#include "batch/output_error.h"
#include "batch/source_rule.h"
#include "batch/verify_failed.h"
#include "label/message_excerpt.h"
#include "label/operator_dialogs.h"
#include "label/system_error_text.h"
#include "label/temporary_file.h"

namespace tervona::batch {
namespace {

using Dialogs = label::OperatorDialogs;
using End = BatchOutcome::End;

void show(Dialogs& dialogs, const BatchError& error) {
    dialogs.message(error.icon(), error.message(), Dialogs::Buttons::Ok);
}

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

// One label of item k: compose and hand on; a label that cannot be made
// becomes one BatchError naming the item.
void makeLabel(BatchShell& shell, const BatchItem& item, int k, const QString& path, bool lastLabel) {
    try {
        shell.makeLabel(k, path, lastLabel);
    } catch (const OutputError&) {
        throw;
    } catch (const VerifyFailed&) {
        throw;
    } catch (const BatchError& error) {
        throw BatchError(labelNotMadeMessage(k, item.content, error.message()));
    } catch (const std::exception& error) {
        throw BatchError(labelNotMadeMessage(k, item.content, label::exceptionText(error)));
    }
}

// The item whose last copy is the run's last label (the output closes its
// last sheet or strip on it), or 0 when no chosen item has a copy. Looks
// from the end, so it reads one item in the usual case. Items the guard
// passes over make no label.
int lastLabelItem(BatchSource& source, const ItemSelection& chosen, int first,
                  const std::function<bool(int)>& skips) {
    for (int k = chosen.count(); k >= first; --k)
        if (chosen.contains(k) && !skips(k) && source.item(k).copies > 0) return k;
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

// Steps 9 and 10: the chosen items in order, each as many times as its
// copies, until the end or a cancel. Items the guard passes over count as done.
void makeItems(BatchShell& shell, BatchSource& source, const QString& folder, const ItemSelection& chosen,
               RunJournal* journal, BatchOutcome& outcome, Dialogs& dialogs) {
    const std::function<bool(int)> skips = [journal](int k) { return journal && journal->skips(k); };
    const int first = outcome.firstItem;
    shell.startProgress(outcome.count);
    if (first > 1) shell.advanceProgress(first - 1, outcome.count);
    const int lastItem = lastLabelItem(source, chosen, first, skips);
    for (int k = chosen.next(first); k <= outcome.count; k = chosen.next(k + 1)) {
        if (skips(k)) {
            ++outcome.skipped;
            outcome.last = k;
            shell.advanceProgress(k, outcome.count);
            continue;
        }
        const BatchItem item = source.item(k);
        const QString path = folder.isEmpty() ? QString() : folder + item.pictureName;
        for (int copy = 1; copy <= item.copies; ++copy) {
            if (journal && journal->mustStop()) throw BatchError(journal->takeFailureNotice());
            tellJournalFailure(journal, dialogs);
            if (shell.cancelRequested()) {
                outcome.end = End::Cancelled;
                return;
            }
            if (copy == 1) shell.applyItem(item);
            makeLabel(shell, item, k, path, k == lastItem && copy == item.copies);
            if (outcome.first == 0) outcome.first = k;
            ++outcome.made;
        }
        outcome.last = k;
        shell.advanceProgress(k, outcome.count);
    }
    outcome.end = End::Completed;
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

void fail(BatchOutcome& outcome, RunJournal* journal, Dialogs& dialogs, const BatchError& error) {
    outcome.end = End::Failed;
    outcome.message = error.message();
    recordEnd(journal, outcome, dialogs);
    show(dialogs, error);
}

// After a failure that is not the output's: the labels made before it still
// go out. Returns the failure to report: the output's own, when one of those
// earlier labels could not go out, else `failure`.
BatchError labelsBeforeFailureOut(LabelOutput& output, const BatchError& failure) {
    try {
        output.finish();
    } catch (const OutputError& error) {
        return error;
    }
    return failure;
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

BatchOutcome runBatch(BatchShell& shell, bool writesFiles, Dialogs& dialogs, const ResumePoint& resume,
                      RunJournal* journal) {
    BatchOutcome outcome;
    QString folder;
    OpenSource open;
    try {
        shell.prepare();
        if (writesFiles) {
            const std::optional<QString> resolved = shell.resolveOutputFolder();
            if (!resolved) return outcome;
            folder = *resolved;
            // Files a killed run was writing never got a name: they go now.
            label::removeLeftoverTemporaries(folder);
        }
        open.source = shell.chooseSource();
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
        if (chosen && chosen->chosen() == 0) throw BatchError(noItemsChosenMessage(outcome.count));
        if (chosen) outcome.chosen = chosen->chosen();
        outcome.source = open.source->identity();
        outcome.firstItem = firstItem(resume, outcome.source, dialogs);
        if (outcome.firstItem > 1 && outcome.firstItem > outcome.count)
            throw BatchError(startBeyondTheEndMessage(outcome.firstItem, outcome.count));
        if (journal &&
            !journal->begin(outcome.source, !writesFiles, *open.source, outcome.firstItem, outcome.count, dialogs))
            return outcome;
        makeItems(shell, *open.source, folder, chosen.value_or(ItemSelection(outcome.count)), journal, outcome,
                  dialogs);
        shell.output().finish();
    } catch (const OutputError& error) {
        // The output stage has stopped at the failed label: nothing after it goes out.
        shell.output().abandon();
        fail(outcome, journal, dialogs, error);
        return outcome;
    } catch (const BatchError& error) {
        fail(outcome, journal, dialogs, labelsBeforeFailureOut(shell.output(), error));
        return outcome;
    } catch (const std::exception& error) {
        // A label setting that holds no number and the like.
        fail(outcome, journal, dialogs,
             labelsBeforeFailureOut(shell.output(), BatchError(label::exceptionText(error))));
        return outcome;
    }
    recordEnd(journal, outcome, dialogs);
    closingMessage(outcome, writesFiles, folder, shell.completionNote(), dialogs);
    return outcome;
}

}  // namespace tervona::batch
