/*
 * Collects what each label of a run leaves behind: its read-back verdict, its grade tally and a
 * pending row for the report and the recorder. check() may read the label back, then stores a row
 * keyed by item number. For label files, naming() and written() pick that row up by item; for
 * sheets and print jobs, placed() takes the lowest-numbered rows. Every member that touches shared
 * state takes mutex_, since check() can run on a writer's thread while the others run on the run's
 * thread.
 */
#include "batch/run_checks.h"

#include <QFileInfo>

#include "batch/verify/verify_message.h"
#include "label/label_error.h"

namespace tervona::batch {

using verify::Grade;
using verify::gradeLetter;
using verify::LabelVerdict;
using verify::ReadBack;
using verify::Verdict;
using verify::VerifyResult;

void RunChecks::startReport(const QString& folder) {
    // Without a report asked for, file_ stays empty, so written() appends no rows.
    if (!report_) return;
    // The report is created before the lock is taken, so a throw from create() leaves file_ empty.
    verify::RunReport report = verify::RunReport::create(folder);
    std::lock_guard lock(mutex_);
    file_.emplace(std::move(report));
}

void RunChecks::check(int k, const QString& content, const label::ComposedLabel& label,
                      const label::LabelSettings& settings) {
    // The verdict stays NotVerifiable when nothing is verified, or when it is verified from the
    // printer's dots; it is then only recorded.
    LabelVerdict verdict{k, Verdict::NotVerifiable, std::nullopt};
    if (verify_ && from_ == ReadBackFrom::Picture) {
        // The message builder runs only when readBack needs a failure message for this item.
        const ReadBack read = verify::readBack(k, content, label, settings, minimum_, [&](const VerifyResult& result) {
            return verify::verifyFailureMessage(k, content, result, settings.codepage);
        });
        // Throwing here comes before any pending row is stored, so a refused label never reaches
        // the report or the recorder.
        if (read.refusal) throw label::LabelError(*read.refusal, label::LabelError::Kind::Check);
        verdict = read.verdict;
    }
    std::lock_guard lock(mutex_);
    // Only picture verdicts are counted here; printer verdicts are counted in placed(), so each
    // label is counted once.
    if (verify_ && from_ == ReadBackFrom::Picture) count(verdict);
    // Rows are kept only when a report or recorder will use them. The multimap keeps copies of one
    // item in the order they were checked. The note is empty unless cb_note is set.
    if (file_ || recorder_)
        pending_.emplace(k, Pending{content, settings.cb_note ? settings.edt_note : QString(), verdict.verdict,
                                    verdict.grade ? gradeLetter(*verdict.grade) : QString()});
}

void RunChecks::count(const LabelVerdict& verdict) {
    if (verdict.verdict == Verdict::NotVerifiable) ++notVerified_;
    // graded_ is indexed by the grade's numeric value.
    if (verdict.grade) ++graded_[std::size_t(*verdict.grade)];
}

LabelRecord RunChecks::recordOf(int k, const Pending& row) const {
    LabelRecord record;
    record.item = k;
    record.content = row.content;
    record.note = row.note;
    if (verify_) record.verification = verify::verdictText(row.verdict);
    record.grade = row.grade;
    return record;
}

void RunChecks::naming(int k, const QString& path, std::uint64_t inode) {
    std::lock_guard lock(mutex_);
    const auto found = pending_.find(k);
    // Only the recorder hears of the naming; the row stays pending until written() takes it.
    if (found == pending_.end() || !recorder_) return;
    LabelRecord record = recordOf(k, found->second);
    record.file = path;
    recorder_->labelNaming(record, inode);
}

void RunChecks::written(int k, const QString& path) {
    std::lock_guard lock(mutex_);
    // max keeps lastWritten_ from going down for any order of calls.
    lastWritten_ = std::max(lastWritten_, k);
    const auto found = pending_.find(k);
    if (found == pending_.end()) return;
    // find() returns the first of equal keys, so copies of one item are taken in the order they
    // were checked. The row is moved out before erase invalidates the iterator.
    const Pending row = std::move(found->second);
    pending_.erase(found);
    if (recorder_) {
        LabelRecord record = recordOf(k, row);
        record.file = path;
        recorder_->labelOut(record);
    }
    // The report gets only the file name, not the folder.
    if (file_) file_->append({k, row.content, row.note, QFileInfo(path).fileName(), row.verdict, row.grade});
}

void RunChecks::placed(int labels, const QString& file, const QString& printer, int job,
                       const std::vector<LabelVerdict>& read) {
    std::lock_guard lock(mutex_);
    if (verify_ && from_ == ReadBackFrom::PrinterDots)
        for (const LabelVerdict& verdict : read) count(verdict);
    // Takes the lowest item numbers first, pairing the i-th row with read[i]. For example, labels
    // 3 with pending items 4, 4, 5, 6 takes both rows of 4 and then 5. The loop stops early if
    // fewer rows are pending.
    for (int i = 0; i < labels && !pending_.empty(); ++i) {
        const auto first = pending_.begin();
        if (from_ == ReadBackFrom::PrinterDots && std::size_t(i) < read.size()) {
            first->second.verdict = read[std::size_t(i)].verdict;
            const std::optional<Grade>& grade = read[std::size_t(i)].grade;
            first->second.grade = grade ? gradeLetter(*grade) : QString();
        }
        if (recorder_) {
            LabelRecord record = recordOf(first->first, first->second);
            record.file = file;
            record.printer = printer;
            record.job = job;
            recorder_->labelOut(record);
        }
        pending_.erase(first);
    }
}

QString RunChecks::completionNote() const {
    std::lock_guard lock(mutex_);
    QStringList lines;
    QStringList counts;
    // Walks from A down to F, which holds only if A has the highest value. Grades with no labels
    // are left out.
    for (int grade = int(Grade::A); grade >= int(Grade::F); --grade)
        if (graded_[std::size_t(grade)] > 0)
            counts << QStringLiteral("%1 级 %2 个").arg(gradeLetter(Grade(grade))).arg(graded_[std::size_t(grade)]);
    if (!counts.isEmpty()) lines << QStringLiteral("打印质量等级：") + counts.join(QStringLiteral("，"));
    if (const QString note = verify::notVerifiedNote(notVerified_); !note.isEmpty()) lines << note;
    return lines.join('\r');
}

int RunChecks::lastWritten() const {
    std::lock_guard lock(mutex_);
    return lastWritten_;
}

}  // namespace tervona::batch
