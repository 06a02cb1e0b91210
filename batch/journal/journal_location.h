#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "batch/journal/label_journal.h"

namespace tervona::batch {

// journal.db beside config.mdb in the data folder; $TERVONA_JOURNAL_DIR, when
// set, names another folder (tests and benches keep a journal of their own).
std::filesystem::path journalPath(const QString& dataFolder);

// The journal of a run, or null with the reason in `notice`; `notice` also
// tells of a damaged journal set aside. Only its header and schema are
// checked (JournalCheck::Header), so that a run costs the same whatever the
// journal's size. The journal's folder is made when
// the folder holding it is there. Never throws.
struct OpenedJournal {
    std::unique_ptr<LabelJournal> journal;
    QString notice;
};
OpenedJournal openJournal(const QString& dataFolder);

}  // namespace tervona::batch
