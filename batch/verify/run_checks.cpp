#include "batch/verify/run_checks.h"

#include <QFileInfo>

#include "batch/verify/verify_gate.h"
#include "batch/verify/verify_message.h"
#include "batch/verify_failed.h"
#include "label/label_error.h"

namespace tervona::batch {

void RunChecks::startReport(const QString& folder) {
    if (!report_) return;
    RunReport report = RunReport::create(folder);
    std::lock_guard lock(mutex_);
    file_.emplace(std::move(report));
}

void RunChecks::check(int k, const QString& content, const label::ComposedLabel& label,
                      const label::LabelSettings& settings) {
    Verdict verdict = Verdict::NotVerifiable;
    if (verify_) {
        try {
            verdict = verifyBeforeOutput(k, content, label, settings);
        } catch (const label::LabelError& error) {
            throw VerifyFailed(error.message());
        }
    }
    std::lock_guard lock(mutex_);
    if (verify_ && verdict == Verdict::NotVerifiable) ++notVerified_;
    if (file_) pending_[k] = {content, settings.cb_note ? settings.edt_note : QString(), verdict};
}

void RunChecks::written(int k, const QString& path) {
    std::lock_guard lock(mutex_);
    lastWritten_ = std::max(lastWritten_, k);
    const auto found = pending_.find(k);
    if (!file_ || found == pending_.end()) return;
    const Pending row = std::move(found->second);
    pending_.erase(found);
    file_->append({k, row.content, row.note, QFileInfo(path).fileName(), row.verdict});
}

QString RunChecks::completionNote() const {
    std::lock_guard lock(mutex_);
    return notVerifiedNote(notVerified_);
}

int RunChecks::lastWritten() const {
    std::lock_guard lock(mutex_);
    return lastWritten_;
}

}  // namespace tervona::batch
