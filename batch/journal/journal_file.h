#pragma once

#include <QString>
#include <filesystem>

#include "settings/sqlite_handle.h"

namespace tervona::batch {

// The journal's SQLite file, opened for the journal and nothing else.
struct JournalFile {
    enum class State {
        Open,      // ours (or new), checked as asked, in WAL mode with its tables
        Damaged,   // not a database, or (checked whole) one whose pages do not pass SQLite's check
        Refused,   // a link, or another program's database: left as it is
        Failed,    // cannot be opened or written
    };
    settings::SqliteDatabase db;
    State state = State::Failed;
    QString reason;  // for a state other than Open, the operator's text
};

// How much of an existing journal is checked when it is opened. A run pays
// only for its header and schema, whatever the journal's size, and finds
// damage in the pages it reads (JournalError::damaged); the operator's
// listing reads much of the file anyway and checks every page.
enum class JournalCheck { Header, Whole };

// Opens (or creates, mode 0600) the journal at `path`. A link at the path or
// beside it (-wal, -shm) is refused, never followed; an existing database is
// changed (to WAL, our tables) only once it is known as a journal: by its
// application id, or for a journal written before it had one, by its tables.
JournalFile openJournalFile(const std::filesystem::path& path, JournalCheck check);

// SQLite's code (extended or not) for a file that is no database or whose
// pages are damaged.
bool damagedCode(int code);

// Moves a damaged journal and its side files to names no file has; nothing
// is deleted. Returns the journal's new name; throws filesystem_error.
std::filesystem::path setAsideDamaged(const std::filesystem::path& path);

}  // namespace tervona::batch
