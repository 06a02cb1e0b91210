/*
 * Builds the journal's path and opens it for a run. JournalError from opening is turned into the
 * notice, so no exception leaves here. The journal's folder is made with owner-only rights when
 * the folder above it already exists.
 */
#include "batch/journal/journal_location.h"

#include <sys/stat.h>

#include <QFile>

namespace tervona::batch {

std::filesystem::path journalPath(const QString& dataFolder) {
    // An empty TERVONA_JOURNAL_DIR counts as unset, so the data folder is used.
    const QString own = qEnvironmentVariable("TERVONA_JOURNAL_DIR");
    const QString folder = own.isEmpty() ? dataFolder : own;
    return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "journal.db";
}

OpenedJournal openJournal(const QString& dataFolder) {
    OpenedJournal opened;
    try {
        const std::filesystem::path path = journalPath(dataFolder);
        // A folder that is not there yet is made, inside one that is.
        const std::filesystem::path folder = path.parent_path();
        std::error_code ignored;
        if (!std::filesystem::exists(folder, ignored) && std::filesystem::is_directory(folder.parent_path(), ignored))
            ::mkdir(folder.c_str(), 0700);
        opened.journal = LabelJournal::open(path, &opened.notice, JournalCheck::Header);
    } catch (const JournalError& error) {
        opened.notice = error.message();
    }
    return opened;
}

}  // namespace tervona::batch
