#include "batch/journal/journal_location.h"

#include <QFile>

namespace tervona::batch {

std::filesystem::path journalPath(const QString& dataFolder) {
    const QString own = qEnvironmentVariable("TERVONA_JOURNAL_DIR");
    const QString folder = own.isEmpty() ? dataFolder : own;
    return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "journal.db";
}

OpenedJournal openJournal(const QString& dataFolder) {
    OpenedJournal opened;
    try {
        opened.journal = LabelJournal::open(journalPath(dataFolder), &opened.notice);
    } catch (const JournalError& error) {
        opened.notice = error.message();
    }
    return opened;
}

}  // namespace tervona::batch
