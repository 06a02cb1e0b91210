#pragma once

#include <QString>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "batch/journal/journal_file.h"
#include "batch/source_identity.h"
#include "settings/sqlite_handle.h"

namespace tervona::batch {

// The journal could not be opened, read or written; message() is the
// operator's text (the library's own reason follows it). damaged(): SQLite
// found the file damaged, and the run writing it is to stop.
class JournalError : public std::runtime_error {
public:
    explicit JournalError(const QString& message, bool damaged = false)
        : std::runtime_error(message.toStdString()), message_(message), damaged_(damaged) {}
    const QString& message() const { return message_; }
    bool damaged() const { return damaged_; }

private:
    QString message_;
    bool damaged_;
};

// How a run ended; Running for one that has not recorded its end and whose
// process is still there, Interrupted for one whose process is gone (killed,
// or its machine stopped) without recording its end.
enum class RunEnd { Running, Done, Cancelled, Failed, Interrupted };

struct RunStart {
    SourceIdentity source;
    bool toPrinter = false;        // labels went to a printer, else to files
    std::int64_t reprintOf = 0;    // the run whose labels are made again, or 0
};

// One label out of a run: its file exists, or its print job was accepted.
struct LabelRecord {
    int item = 0;                  // k, from 1, as the run numbered it
    QString content;
    QString note;
    QString file;                  // the picture (label or sheet) holding it, or empty
    QString printer;               // the printer that took its job, or empty
    int job = 0;                   // the CUPS job id, 0 without one
    QString verification;          // "通过", "未校验", "失败", or empty when not verified
    QString grade;                 // the print quality grade, when one was measured
    QString time;                  // "yyyy-MM-dd HH:mm:ss", filled when read back
};

struct RunSummary {
    std::int64_t id = 0;
    QString started;               // "yyyy-MM-dd HH:mm:ss", local time
    SourceIdentity source;
    bool toPrinter = false;
    std::int64_t reprintOf = 0;
    int labels = 0;                // labels recorded
    RunEnd end = RunEnd::Running;
    QString message;               // why it failed
};

// A content already made, as the duplicate guard shows it.
struct MadeBefore {
    QString content;
    QString time;                  // when it was first made
};

// The label journal journal.db: every label a run wrote or sent, and every
// run's start and end. SQLite in WAL mode: each record is committed on its
// own, so a process killed at any moment leaves the records committed before
// it and nothing half-written. Made-before lookups go through an index on
// the content: one lookup per item, whatever the journal's size. record() may
// come from the output's thread while the run's thread waits; never two calls
// at once.
class LabelJournal {
public:
    // Opens (or creates, mode 0600) the journal at `path`. A file that is no
    // database, or (checked whole) a journal whose pages do not pass SQLite's
    // check, is set aside as "journal.db.damaged-yyyymmdd-hhmmss" and a new
    // one started; `setAside` then gets the operator's message. Throws
    // JournalError when the journal cannot be opened or created, and for a
    // link or another program's database at the path, which are left as
    // they are.
    static std::unique_ptr<LabelJournal> open(const std::filesystem::path& path, QString* setAside = nullptr,
                                              JournalCheck check = JournalCheck::Whole);
    // A journal found damaged while in use (a call threw JournalError with
    // damaged()) is set aside once closed, not while this connection or a
    // statement still reads it, so that the next open starts a new one.
    ~LabelJournal();

    std::int64_t startRun(const RunStart& start);
    // Records a label and returns its record's id. With `pendingInode`, the
    // label's file is about to get its name: the record counts as made only
    // while that name holds the file with this inode number, until confirmed.
    // `confirming`, when not 0, is a pending label confirmed in the same commit.
    std::int64_t record(std::int64_t run, const LabelRecord& label,
                        std::optional<std::uint64_t> pendingInode = std::nullopt, std::int64_t confirming = 0);
    // The pending label's file is to get another name (a file took the first).
    void renamePending(std::int64_t label, const QString& file, std::uint64_t inode);
    void confirm(std::int64_t label);
    // Removes a pending record whose file never got its name.
    void forgetPending(std::int64_t label);
    void endRun(std::int64_t run, RunEnd end, const QString& message = {});

    // Runs oldest first: those started at or after `since` ("yyyy-MM-dd" or
    // longer) and, with `content`, those that made a label of that content.
    std::vector<RunSummary> runs(const QString& since = {}, const std::optional<QString>& content = {});
    std::optional<RunSummary> run(std::int64_t id);
    // The run's labels in item order (those made: a pending label whose name
    // does not hold its file never was).
    std::vector<LabelRecord> labels(std::int64_t run);
    // When `content` was first made by a run that was not a reprint. Runs and
    // their label counts, too, count a pending label only when it was made.
    std::optional<MadeBefore> madeBefore(const QString& content);
    // Claims `content` for `run`, in one transaction with the look that
    // decides it: false when another run (not a reprint) made it, is naming
    // its file, or holds its claim while its process is there. A content is
    // claimed by one run at a time, so two runs at once never both make it.
    bool claim(std::int64_t run, const QString& content);
    // The run's claims go once it ends; those of a killed run count for nothing.
    void releaseClaims(std::int64_t run);

    // All throw JournalError when the journal cannot be read or written.
    const std::filesystem::path& path() const { return path_; }

private:
    LabelJournal(settings::SqliteDatabase db, std::filesystem::path path);
    void prepareStatements();
    void markInterrupted();
    bool claimable(std::int64_t run, const QString& content);
    bool runAlive(std::int64_t run);
    bool confirmed(std::int64_t label);
    // Pending labels that were made, by run.
    std::map<std::int64_t, int> pendingMade();
    [[noreturn]] void fail(const char* action);
    [[noreturn]] void fail(const char* action, const QString& reason, int code);

    settings::SqliteDatabase db_;
    std::filesystem::path path_;
    bool damaged_ = false;
    settings::SqliteStatement insertLabel_;
    settings::SqliteStatement renamePending_;
    settings::SqliteStatement confirm_;
    settings::SqliteStatement findMade_;
    settings::SqliteStatement findOthers_;
    settings::SqliteStatement findClaim_;
    settings::SqliteStatement putClaim_;
    settings::SqliteStatement runProcess_;
};

// "done", "cancelled", "failed: message" or "running": how `tervona-cli
// journal` and the window name a run's end.
QString runEndText(RunEnd end, const QString& message);

}  // namespace tervona::batch
