/*
 * Guards and records one run in the label journal: findRepeats and decide settle, before the run
 * starts, which made-before items are skipped, refused or made anyway, and begin then records the
 * run's start. During the run, takes() claims each item under the mutex, and labelNaming/labelOut
 * record each label. A named file's record is written pending and confirmed in the commit of the
 * next record. end() drops a pending record whose file never got its name, confirms the last one,
 * releases the claims and records the end. Every JournalError goes through failed(), which keeps
 * only the first failure's notice.
 */
#include "batch/journal/run_journal.h"

#include <QStringList>
#include <algorithm>

#include "label/label_error.h"
#include "batch/batch_source.h"
#include "label/operator_dialogs.h"

namespace tervona::batch {
namespace {

using Dialogs = label::OperatorDialogs;

// How many repeats the question and the refusal name.
constexpr std::size_t kRepeatsShown = 5;

QString repeatLines(const std::vector<Repeat>& repeats, std::size_t shown) {
    QStringList lines;
    // At most `shown` lines, each content cut to 40 characters; with 7 repeats and shown 5, the
    // text is five lines plus an ellipsis line, joined by '\r'.
    for (std::size_t i = 0; i < std::min(repeats.size(), shown); ++i)
        lines << QStringLiteral("第 %1 个：%2（%3 已生成）")
                     .arg(repeats[i].item)
                     .arg(repeats[i].made.content.left(40), repeats[i].made.time);
    if (repeats.size() > shown) lines << QStringLiteral("……");
    return lines.join(QLatin1Char('\r'));
}

const QString kGuardWithoutJournal =
    QStringLiteral("已勾选“防止重复”，但生成记录无法使用，批量未开始。");
const QString kNotStarted = QStringLiteral("生成记录无法使用，批量未开始。");

}  // namespace

std::vector<Repeat> findRepeats(LabelJournal& journal, BatchSource& source, int fromItem, int count) {
    std::vector<Repeat> repeats;
    // Items are numbered from 1, so a fromItem of 0 or below starts at 1; `count` is the last item
    // and is included.
    for (int k = std::max(fromItem, 1); k <= count; ++k) {
        const QString content = source.item(k).content;
        if (std::optional<MadeBefore> made = journal.madeBefore(content)) repeats.push_back({k, std::move(*made)});
    }
    return repeats;
}

QString repeatsQuestion(const std::vector<Repeat>& repeats) {
    return QStringLiteral("有 %1 个内容已经生成过：\r%2\r跳过已生成的，还是全部生成？")
        .arg(repeats.size())
        .arg(repeatLines(repeats, kRepeatsShown));
}

RunJournal::RunJournal(LabelJournal* journal, QString openNotice, DuplicateGuard guard, std::int64_t reprintOf)
    : journal_(journal),
      openNotice_(std::move(openNotice)),
      guard_(guard),
      reprintOf_(reprintOf),
      claiming_(guard != DuplicateGuard::Off) {}

bool RunJournal::begin(const SourceIdentity& source, bool toPrinter, BatchSource& items, int fromItem,
                       int count, Dialogs& dialogs) {
    // Without a journal, a notice means the open failed and the run must not start; the guard on
    // without a notice cannot work either; only with neither does the run go on unrecorded.
    if (!journal_) {
        const QString notStarted = guard_ != DuplicateGuard::Off ? kGuardWithoutJournal : kNotStarted;
        if (!openNotice_.isEmpty()) throw label::LabelError(openNotice_ + QLatin1Char('\r') + notStarted);
        if (guard_ != DuplicateGuard::Off) throw label::LabelError(kGuardWithoutJournal);
        return true;
    }
    if (!openNotice_.isEmpty()) dialogs.message(Dialogs::Icon::Warning, openNotice_, Dialogs::Buttons::Ok);
    try {
        if (guard_ != DuplicateGuard::Off && !decide(findRepeats(*journal_, items, fromItem, count), dialogs))
            return false;
        // The start is recorded only after the repeats are decided, so a cancelled or refused run
        // leaves no run record.
        run_ = journal_->startRun({source, toPrinter, reprintOf_});
    } catch (const JournalError& error) {
        throw label::LabelError(error.message() + QLatin1Char('\r') +
                                (guard_ != DuplicateGuard::Off ? kGuardWithoutJournal : kNotStarted));
    }
    return true;
}

bool RunJournal::decide(const std::vector<Repeat>& repeats, Dialogs& dialogs) {
    if (repeats.empty()) return true;
    // A refusal names every repeat, not only the first five the question shows.
    if (guard_ == DuplicateGuard::Refuse)
        throw label::LabelError(QStringLiteral("有 %1 个内容已经生成过，批量未开始：\r%2")
                             .arg(repeats.size())
                             .arg(repeatLines(repeats, repeats.size())));
    if (guard_ == DuplicateGuard::Ask) {
        const std::optional<int> choice =
            dialogs.choose(Dialogs::Icon::Question, repeatsQuestion(repeats),
                           {QStringLiteral("跳过已生成"), QStringLiteral("全部生成"), QStringLiteral("取消")});
        // Index 1 is "make all": nothing is skipped and items are no longer claimed, so takes()
        // passes each one.
        if (choice == 1) {
            claiming_ = false;
            return true;
        }
        // Index 0 is "skip made"; cancel, or a dialog closed without a choice, makes nothing.
        if (choice != 0) return false;
    }
    // Reached for SkipMade and for the operator's skip choice.
    for (const Repeat& repeat : repeats) skipped_.insert(repeat.item);
    return true;
}

bool RunJournal::skips(int k) const {
    std::lock_guard lock(mutex_);
    return skipped_.count(k) != 0;
}

bool RunJournal::takes(int k, const QString& content) {
    std::lock_guard lock(mutex_);
    if (skipped_.count(k)) return false;
    // Already-claimed items, runs without a journal or start, and runs not claiming pass without a
    // journal lookup.
    if (!journal_ || run_ == 0 || !claiming_ || claimed_.count(k)) return true;
    bool free = false;
    try {
        free = journal_->claim(run_, content);
    } catch (const JournalError& error) {
        failed(error);
        // The notice is taken here so takeFailureNotice() does not show it a second time; when an
        // earlier failure already left none, the journal's own message is used.
        const QString notice = std::exchange(failureNotice_, QString());
        throw label::LabelError(notice.isEmpty() ? error.message() : notice);
    }
    if (free) {
        claimed_.insert(k);
        return true;
    }
    // Under Refuse, content made meanwhile by another run stops this run; otherwise the item is
    // skipped from now on and skips() reports it.
    if (guard_ == DuplicateGuard::Refuse)
        throw label::LabelError(QStringLiteral("第 %1 个内容“%2”刚由另一个批量生成，批量已停止。")
                                    .arg(k)
                                    .arg(content.left(40)));
    skipped_.insert(k);
    return false;
}

void RunJournal::labelNaming(const LabelRecord& label, std::uint64_t inode) {
    std::lock_guard lock(mutex_);
    if (!journal_ || run_ == 0 || failed_) return;
    try {
        // A second naming before labelOut means another file took the first name: the same pending
        // record gets the new name and inode.
        if (naming_ != 0) journal_->renamePending(naming_, label.file, inode);
        else naming_ = journal_->record(run_, label, inode, std::exchange(unconfirmed_, 0));
        namingFile_ = label.file;
    } catch (const JournalError& error) {
        failed(error);
    }
}

// A named file's record is confirmed with the next record's commit, or at
// the end: until then it counts as made because its file is there.
void RunJournal::labelOut(const LabelRecord& label) {
    std::lock_guard lock(mutex_);
    if (!journal_ || run_ == 0 || failed_) return;
    try {
        // The label whose file was just named needs no new write: its pending record waits to be
        // confirmed with the next record. Printer jobs and other labels are recorded directly.
        if (naming_ != 0 && label.file == namingFile_) unconfirmed_ = std::exchange(naming_, 0);
        else journal_->record(run_, label, std::nullopt, std::exchange(unconfirmed_, 0));
    } catch (const JournalError& error) {
        failed(error);
    }
}

void RunJournal::failed(const JournalError& error) {
    // Only the first failure counts and sets the notice; later failures keep it.
    if (failed_) return;
    // Damaged is known before failed_, which mustStop() reads without the lock.
    damaged_ = error.damaged();
    failed_ = true;
    // A damaged journal stops the run whatever the guard.
    if (damaged_) {
        failureNotice_ = error.message() + QStringLiteral("\r批量已停止。");
        return;
    }
    failureNotice_ = error.message() + (guard_ != DuplicateGuard::Off
                                            ? QStringLiteral("\r已勾选“防止重复”，批量已停止。")
                                            : QStringLiteral("\r之后的标签不再记录。"));
}

QString RunJournal::takeFailureNotice() {
    std::lock_guard lock(mutex_);
    return std::exchange(failureNotice_, QString());
}

void RunJournal::end(RunEnd end, const QString& message) {
    std::lock_guard lock(mutex_);
    if (!journal_ || run_ == 0) return;
    try {
        // After a failure, pending records are left untouched; whether their files hold them
        // decides if they count.
        if (!failed_) {
            // A file that failed to get its name was never made.
            if (naming_ != 0) journal_->forgetPending(std::exchange(naming_, 0));
            if (unconfirmed_ != 0) journal_->confirm(std::exchange(unconfirmed_, 0));
        }
        // Claims are released and the end recorded even after a failure, so other runs are not
        // kept waiting on this run's claims.
        if (claiming_) journal_->releaseClaims(run_);
        journal_->endRun(run_, end, message);
    } catch (const JournalError& error) {
        failed(error);
    }
}

}  // namespace tervona::batch
