#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "batch/journal/label_journal.h"
#include "batch/journal/label_recorder.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::batch {

class BatchSource;

// What a run does with contents the journal holds as made already.
enum class DuplicateGuard {
    Off,       // makes every item
    Ask,       // the operator chooses "跳过已生成" / "全部生成" / "取消"
    SkipMade,  // makes only the items not yet made
    Refuse,    // makes nothing and names the repeats
};

// An item whose content was made before.
struct Repeat {
    int item = 0;
    MadeBefore made;
};

// One lookup per item from `fromItem` to `count`, in item order.
std::vector<Repeat> findRepeats(LabelJournal& journal, BatchSource& source, int fromItem, int count);

// The journal's part in one run. `journal` is null when it could not be
// opened, and `openNotice` then says why: the run does not start. A null
// journal without a notice is a run that keeps no journal (a window without
// a data folder). Labels are recorded as they come out (labelOut), on the
// output's thread; a label file is recorded pending just before it gets its
// name and confirmed once it has it. With the guard on, each item is claimed
// in the journal just before its label is made, so that another run at the
// same time never makes it too. The first failure to write is told once and
// ends the recording, and with the guard on, or for a damaged journal, it
// also stops the run.
class RunJournal : public LabelRecorder {
public:
    RunJournal(LabelJournal* journal, QString openNotice, DuplicateGuard guard,
               std::int64_t reprintOf = 0);

    // Before the first label: tells the notice of a journal set aside, checks
    // the repeats by the guard and records the run's start. Returns false when
    // the run is to make nothing (cancelled); throws LabelError for a refusal,
    // and for a journal that cannot be opened or written.
    bool begin(const SourceIdentity& source, bool toPrinter, BatchSource& items, int fromItem, int count,
               label::OperatorDialogs& dialogs);
    // True for an item the guard passes over: made before the run, or found
    // made by another run when it came (takes()).
    bool skips(int k) const;
    // Whether item k, with `content`, is to be made: with the guard on, false
    // when another run made it or is making it meanwhile (SkipMade, or the
    // operator's "跳过已生成"), and the item is passed over from then on;
    // otherwise the content is claimed for this run. Throws LabelError for a
    // repeat under Refuse, or when the journal cannot be written.
    bool takes(int k, const QString& content);
    // True once a write failed while the guard is on, or the journal was
    // found damaged: the run must stop.
    bool mustStop() const { return failed_ && (guard_ != DuplicateGuard::Off || damaged_); }

    void labelNaming(const LabelRecord& label, std::uint64_t inode) override;
    void labelOut(const LabelRecord& label) override;
    void end(RunEnd end, const QString& message);

    // The message to show when recording failed during the run (once), or empty.
    QString takeFailureNotice();

private:
    bool decide(const std::vector<Repeat>& repeats, label::OperatorDialogs& dialogs);
    void failed(const JournalError& error);

    LabelJournal* journal_;
    QString openNotice_;
    DuplicateGuard guard_;
    std::int64_t reprintOf_;
    std::int64_t run_ = 0;
    std::int64_t naming_ = 0;   // the pending record of the file getting its name, or 0
    QString namingFile_;
    std::int64_t unconfirmed_ = 0;  // the pending record of the last file named, or 0
    bool claiming_ = false;     // the guard decides each item as it comes
    std::set<int> skipped_;
    std::set<int> claimed_;
    mutable std::mutex mutex_;
    std::atomic<bool> failed_ = false;
    std::atomic<bool> damaged_ = false;
    QString failureNotice_;
};

// The operator's question when `repeats` were made before: how many, the first
// few with their dates.
QString repeatsQuestion(const std::vector<Repeat>& repeats);

}  // namespace tervona::batch
