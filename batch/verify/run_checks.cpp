/*
 * Gathers each label's results for a batch run, guarded by one mutex. check verifies and grades a
 * label, and throws VerifyFailed for a label that must not go out. It keeps a pending row, keyed
 * by item number, when a report file or recorder exists. naming, written and placed later hand
 * those rows to the recorder and the report. completionNote sums the grades and the unverified
 * labels for the end of the run.
 */
#include "batch/verify/run_checks.h"

#include <QFileInfo>

#include "batch/verify/print_grade.h"
#include "batch/verify/verify_gate.h"
#include "batch/verify/verify_message.h"
#include "batch/verify_failed.h"
#include "encode/symbology_table.h"
#include "label/label_error.h"
#include "label/message_excerpt.h"

namespace tervona::batch {
namespace {

// A label graded below "最低等级": the item, the grade and the parameter that
// fell short, with its value.
QString belowMinimumMessage(int k, const QString& content, const QualityGrade& quality, Grade minimum) {
    const GradedParameter* lowest = quality.lowest();
    return QStringList{
        QStringLiteral("第 %1 个标签的打印质量等级 %2 低于最低等级 %3，没有输出。")
            .arg(k)
            .arg(gradeLetter(quality.overall), gradeLetter(minimum)),
        QStringLiteral("内容：%1").arg(label::messageExcerpt(content)),
        QStringLiteral("未达标的参数：%1 %2（%3）")
            .arg(QString::fromLatin1(lowest ? lowest->name : "decode"),
                 gradeLetter(quality.overall))
            .arg(lowest ? lowest->value : 0.0, 0, 'f', 2),
    }.join('\r');
}

}  // namespace

void RunChecks::startReport(const QString& folder) {
    // Without report_ no file is made. The file is created before the lock is taken, so a failing
    // create throws before file_ is touched.
    if (!report_) return;
    RunReport report = RunReport::create(folder);
    std::lock_guard lock(mutex_);
    file_.emplace(std::move(report));
}

void RunChecks::check(int k, const QString& content, const label::ComposedLabel& label,
                      const label::LabelSettings& settings) {
    Verdict verdict = Verdict::NotVerifiable;
    // With verification off, the verdict stays NotVerifiable, so no grade is taken and
    // notVerified_ is not counted.
    if (verify_) {
        try {
            verdict = verifyBeforeOutput(k, content, label, settings);
        } catch (const label::LabelError& error) {
            // A LabelError from verification is rethrown as VerifyFailed with its message.
            throw VerifyFailed(error.message());
        }
    }
    QString grade;
    if (verdict == Verdict::Passed) {
        // symbologyEntry may give null for the code type; ourQr is then false. Otherwise ourQr is
        // true only when the entry's road is Qr.
        const bool ourQr = encode::symbologyEntry(settings.cb_codetype) != nullptr &&
                           encode::symbologyEntry(settings.cb_codetype)->road == encode::SymbolRoad::Qr;
        const QualityGrade quality = gradeSymbol(label.image, label.symbolBox, label.parts.symbol, ourQr, true);
        // A grade under minimum_ throws before the tally and the pending row, so a refused label
        // is neither counted in graded_ nor reported.
        if (quality.overall < minimum_) throw VerifyFailed(belowMinimumMessage(k, content, quality, minimum_));
        const Grade graded = quality.overall;
        grade = gradeLetter(graded);
        // This lock ends with the if block, before the lock below is taken. Merging the scopes
        // would take mutex_ again while it is held.
        std::lock_guard lock(mutex_);
        ++graded_[std::size_t(graded)];
    }
    std::lock_guard lock(mutex_);
    if (verify_ && verdict == Verdict::NotVerifiable) ++notVerified_;
    // Rows are kept only when something will consume them. The note is kept only when cb_note is
    // set.
    if (file_ || recorder_)
        pending_.emplace(k, Pending{content, settings.cb_note ? settings.edt_note : QString(), verdict, grade});
}

LabelRecord RunChecks::recordOf(int k, const Pending& row) const {
    LabelRecord record;
    record.item = k;
    record.content = row.content;
    record.note = row.note;
    // The verification text stays empty when verification is off.
    if (verify_) record.verification = verdictText(row.verdict);
    record.grade = row.grade;
    return record;
}

// Passes the label's record, with its path and inode, to the recorder's labelNaming. The pending
// row is left in place for written or placed.
void RunChecks::naming(int k, const QString& path, std::uint64_t inode) {
    std::lock_guard lock(mutex_);
    const auto found = pending_.find(k);
    if (found == pending_.end() || !recorder_) return;
    LabelRecord record = recordOf(k, found->second);
    record.file = path;
    recorder_->labelNaming(record, inode);
}

void RunChecks::written(int k, const QString& path) {
    std::lock_guard lock(mutex_);
    // This rises even for items with no pending row.
    lastWritten_ = std::max(lastWritten_, k);
    const auto found = pending_.find(k);
    if (found == pending_.end()) return;
    // The row is moved out before erase, because erasing destroys the element that found refers
    // to.
    const Pending row = std::move(found->second);
    pending_.erase(found);
    if (recorder_) {
        LabelRecord record = recordOf(k, row);
        record.file = path;
        recorder_->labelOut(record);
    }
    // The report keeps only the file name, without its folder.
    if (file_) file_->append({k, row.content, row.note, QFileInfo(path).fileName(), row.verdict, row.grade});
}

void RunChecks::placed(int labels, const QString& file, const QString& printer, int job) {
    std::lock_guard lock(mutex_);
    // Takes rows from pending_.begin() one at a time, up to `labels` of them or until none remain.
    // They go to the recorder with the file, printer and job, but not to the report file.
    for (int i = 0; i < labels && !pending_.empty(); ++i) {
        const auto first = pending_.begin();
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
    // Counts down from A to F, so the best grade is listed first; this needs Grade::A to be the
    // larger value.
    for (int grade = int(Grade::A); grade >= int(Grade::F); --grade)
        if (graded_[std::size_t(grade)] > 0)
            counts << QStringLiteral("%1 级 %2 个").arg(gradeLetter(Grade(grade))).arg(graded_[std::size_t(grade)]);
    if (!counts.isEmpty()) lines << QStringLiteral("打印质量等级：") + counts.join(QStringLiteral("，"));
    // No line is added when notVerifiedNote gives an empty text.
    if (const QString note = notVerifiedNote(notVerified_); !note.isEmpty()) lines << note;
    return lines.join('\r');
}

int RunChecks::lastWritten() const {
    std::lock_guard lock(mutex_);
    return lastWritten_;
}

}  // namespace tervona::batch
