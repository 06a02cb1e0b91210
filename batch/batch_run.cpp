#include "batch/batch_run.h"

#include <algorithm>

#include "batch/batch_error.h"
#include "batch/label_output.h"
#include "batch/output_error.h"
#include "batch/source_rule.h"
#include "batch/verify_failed.h"
#include "label/operator_dialogs.h"

namespace tervona::batch {
namespace {

using Dialogs = label::OperatorDialogs;
using End = BatchOutcome::End;

// How much of an item's content the failure message quotes.
constexpr int kQuotedContent = 40;

void show(Dialogs& dialogs, const BatchError& error) {
    dialogs.message(error.icon(), error.message(), Dialogs::Buttons::Ok);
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
        throw BatchError(labelNotMadeMessage(k, item.content, QString::fromUtf8(error.what())));
    }
}

// The item whose last copy is the run's last label (the output closes its
// last sheet or strip on it), or 0 when no chosen item has a copy. Looks
// from the end, so it reads one item in the usual case.
int lastLabelItem(BatchSource& source, const ItemSelection& chosen, int first) {
    for (int k = chosen.count(); k >= first; --k)
        if (chosen.contains(k) && source.item(k).copies > 0) return k;
    return 0;
}

// Steps 9 and 10: the chosen items in order, each as many times as its
// copies, until the end or a cancel.
void makeItems(BatchShell& shell, BatchSource& source, const QString& folder, int fromItem,
               const ItemSelection& chosen, BatchOutcome& outcome) {
    shell.startProgress(outcome.count);
    const int first = std::clamp(fromItem, 1, std::max(outcome.count, 1));
    if (first > 1) shell.advanceProgress(first - 1, outcome.count);
    const int lastItem = lastLabelItem(source, chosen, first);
    for (int k = chosen.next(first); k <= outcome.count; k = chosen.next(k + 1)) {
        const BatchItem item = source.item(k);
        const QString path = folder.isEmpty() ? QString() : folder + item.pictureName;
        for (int copy = 1; copy <= item.copies; ++copy) {
            if (shell.cancelRequested()) {
                outcome.end = End::Cancelled;
                return;
            }
            if (copy == 1) shell.applyItem(item);
            makeLabel(shell, item, k, path, k == lastItem && copy == item.copies);
        }
        outcome.made = k;
        shell.advanceProgress(k, outcome.count);
    }
    outcome.end = End::Completed;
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

QString labelNotMadeMessage(int k, const QString& content, const QString& reason) {
    QString quoted = content.left(kQuotedContent);
    if (content.size() > kQuotedContent) quoted += QStringLiteral("…");
    return QStringLiteral("第 %1 个二维码无法生成，批量已停止，之前的文件都已保留。\r内容：%2\r%3")
        .arg(k)
        .arg(quoted, reason);
}

BatchOutcome runBatch(BatchShell& shell, bool writesFiles, Dialogs& dialogs, int fromItem) {
    BatchOutcome outcome;
    QString folder;
    OpenSource open;
    try {
        shell.prepare();
        if (writesFiles) {
            const std::optional<QString> resolved = shell.resolveOutputFolder();
            if (!resolved) return outcome;
            folder = *resolved;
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
        makeItems(shell, *open.source, folder, fromItem, chosen.value_or(ItemSelection(outcome.count)), outcome);
        shell.output().finish();
    } catch (const OutputError& error) {
        // The output stage has stopped at the failed label: nothing after it goes out.
        shell.output().abandon();
        outcome.end = End::Failed;
        show(dialogs, error);
        return outcome;
    } catch (const BatchError& error) {
        outcome.end = End::Failed;
        show(dialogs, labelsBeforeFailureOut(shell.output(), error));
        return outcome;
    } catch (const std::exception& error) {
        // A label setting that holds no number and the like.
        outcome.end = End::Failed;
        show(dialogs, labelsBeforeFailureOut(shell.output(), BatchError(QString::fromUtf8(error.what()))));
        return outcome;
    }
    closingMessage(outcome, writesFiles, folder, shell.completionNote(), dialogs);
    return outcome;
}

}  // namespace tervona::batch
