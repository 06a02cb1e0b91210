/*
 * Builds a journal holding one run of numbered labels and moves its log into the main file. It
 * then overwrites, with a fill byte, the single page holding one chosen label's note, and returns
 * that page's offset or -1 on failure.
 */
#include "tests/batch/journal/damaged_journal.h"

#include <QFile>

#include "batch/journal/label_journal.h"

namespace tervona::batch::testing {

long long journalWithDamagedLabel(const std::filesystem::path& path, int labels, const QString& damaged) {
    {
        const auto journal = LabelJournal::open(path);
        const std::int64_t run = journal->startRun({{"serial", "A," + QString::number(labels)}, false, 0});
        for (int k = 1; k <= labels; ++k) {
            LabelRecord label;
            label.item = k;
            label.content = "A" + QString::number(k);
            label.note = "note " + label.content + ";";
            label.file = "/out/" + label.content + ".png";
            journal->record(run, label);
        }
    }
    {   // the last connection gone, the log is in the file
        sqlite3* handle = nullptr;
        // The journal is closed before this connection opens. Switching to DELETE mode then moves
        // the write-ahead log into the main file, so the overwrite below hits the pages a later
        // open reads.
        if (sqlite3_open(path.c_str(), &handle) != SQLITE_OK) return -1;
        settings::SqliteDatabase db(handle);
        if (sqlite3_exec(db.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) return -1;
    }
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadWrite)) return -1;
    // The note is in the labels table only, not in an index.
    const long long at = file.readAll().indexOf(("note " + damaged + ";").toUtf8());
    if (at < 0) return -1;
    // Rounds the match down to the start of its page: a match at byte 10000 gives 2 * 4096 = 8192.
    const long long page = at / kJournalPage * kJournalPage;
    file.seek(page);
    file.write(QByteArray(kJournalPage, '\x5a'));
    return page;
}

}  // namespace tervona::batch::testing
