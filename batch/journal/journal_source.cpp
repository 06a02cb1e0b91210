#include "batch/journal/journal_source.h"

#include <QFileInfo>

namespace tervona::batch {

JournalSource::JournalSource(std::int64_t run, std::vector<LabelRecord> labels)
    : run_(run), labels_(std::move(labels)) {}

QString reprintPictureName(const LabelRecord& label) {
    // Sheet pictures are named "<first label>_A4": no label's own name.
    const bool ownFile = !label.file.isEmpty() && label.printer.isEmpty() &&
                         !QFileInfo(label.file).completeBaseName().endsWith(QStringLiteral("_A4"));
    return ownFile ? QFileInfo(label.file).completeBaseName() : NameVerify(label.content);
}

BatchItem JournalSource::item(int k) {
    const LabelRecord& label = labels_.at(std::size_t(k - 1));
    BatchItem item;
    item.content = label.content;
    item.pictureName = reprintPictureName(label);
    // The note as it was on the label; a label without one keeps none.
    item.noteAction = label.note.isEmpty() ? NoteAction::clear() : NoteAction::set(label.note);
    item.ticksNote = !label.note.isEmpty();
    return item;
}

SourceIdentity JournalSource::identity() const {
    return {QStringLiteral("reprint"), QStringLiteral("run %1").arg(run_)};
}

}  // namespace tervona::batch
