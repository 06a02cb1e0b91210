#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "batch/batch_source.h"
#include "batch/item_selection.h"
#include "batch/source_identity.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::batch {

class RunJournal;
class RunPlan;

// What a run needs from the program around it: the main window, or the
// command line standing in for it. The plan says where labels go and from
// what; the shell shows the run and holds the settings the labels are made of.
class BatchShell {
public:
    virtual ~BatchShell() = default;

    // The picture width of the run's labels, from the settings as the run
    // starts (refilled fields shown where the operator sees them). Throws
    // LabelError when the sizes leave no label to make.
    virtual int prepare() = 0;
    // The items chosen for this run out of the source's `count`, or nothing
    // for every item. Throws LabelError when the choice does not fit the source.
    virtual std::optional<ItemSelection> chooseItems(int /*count*/) { return std::nullopt; }
    virtual void startProgress(int count) = 0;
    // Lets the window repaint and take clicks; true once cancel was pressed.
    virtual bool cancelRequested() = 0;
    // The item's content into the memo, its note action onto the note field.
    virtual void applyItem(const BatchItem& item) = 0;
    // Composes item k's label from the settings as they are now and hands it
    // to the plan's maker. Throws when the label cannot be made (nothing is written).
    virtual void makeLabel(int k, const QString& picturePath, bool lastItem) = 0;
    virtual void advanceProgress(int done, int count) = 0;
};

struct BatchOutcome {
    // NotStarted: no folder chosen, or a content file without lines (no
    // message); Failed: a message told why the run ended (no source too).
    enum class End { Completed, Cancelled, Failed, NotStarted };
    End end = End::NotStarted;
    int count = 0;  // the source's item count
    int first = 0;  // the first item a label was made of (0: none)
    int last = 0;   // the last item whose labels were all composed and handed to the output (or passed over)
    int made = 0;   // labels composed and handed to the output (copies counted)
    std::optional<int> chosen;  // items chosen, when the shell chose some
    int skipped = 0;        // items passed over as made before (the duplicate guard)
    int firstItem = 1;      // where the run started
    SourceIdentity source;  // the source the run read, once opened
    QString message;        // Failed: what the operator was told
};

// Where a run starts: `fromItem`, left by an earlier run of `boundTo` (a
// SourceIdentity::text()). A run of another source starts at item 1 and says
// so; without `boundTo` (given for this run, as --from is) it applies as it is.
struct ResumePoint {
    ResumePoint(int from = 1) : fromItem(from) {}
    ResumePoint(int from, QString source) : fromItem(from), boundTo(std::move(source)) {}
    int fromItem = 1;
    std::optional<QString> boundTo;
};

// What a run says when the item it was to resume at belongs to another source.
inline const QString kOtherSourceMessage =
    QStringLiteral("上次中断的批量来自另一个来源，本次从第 1 个开始。");

// The run: the label size and the output made ready, the output folder
// (when the plan writes files), the source, then for each item: events,
// cancel, apply, compose, progress; then the output finished and the closing
// message ("取消成功！", or for files the count and the question whether to
// open the folder). Every failure ends the run with one message; labels
// already out stay.
// Items before the resume point are passed over (a run resumed after a stop):
// they keep their numbers and names, and the progress counts them as done. Only
// the items the shell chooses are made, each as many times as its copies
// (0 passes it over); repeats take the same picture name, which the output
// makes free as it does for any name already taken. With a journal, the run's
// start, each label out and its end are recorded, and the duplicate guard may
// pass over items made before.
// A start beyond the source's last item makes nothing and ends the run with
// startBeyondTheEndMessage (Failed): a number that does not belong to the
// source is a mistake to point out, not a finished run. So is a run over a
// source with items that makes no label (a start after every chosen item,
// copies 0 throughout); a serial of quantity 0 completes with 0 labels.
BatchOutcome runBatch(RunPlan& plan, BatchShell& shell, label::OperatorDialogs& dialogs,
                      const ResumePoint& resume = {}, RunJournal* journal = nullptr);

// The message for a run asked to start at `fromItem` of a source of `count` items.
QString startBeyondTheEndMessage(int fromItem, int count);

// The message for item k's label that could not be made: its number, the
// first 40 characters of its content and the reason.
QString labelNotMadeMessage(int k, const QString& content, const QString& reason);

}  // namespace tervona::batch
