/*
 * Records runs and their labels in the journal that openJournalFile opens, and answers the
 * made-before, claim and listing queries of a batch. open sets a damaged journal aside once and
 * starts a new one, then prepares the statements used for each label; later calls only reset,
 * rebind and step them. Every failure goes through fail, which throws JournalError. For a damage
 * code, fail also marks the journal, so the destructor releases the statements, closes the
 * connection and moves the file aside. A pending label counts only while its name holds its
 * recorded inode, and every read applies that test through made. A run still marked running whose
 * process is gone reads as interrupted.
 */
#include "batch/journal/label_journal.h"

#include <QDateTime>
#include <map>
#include <string>

#include "batch/journal/journal_file.h"
#include "batch/journal/run_process.h"
#include "label/temporary_file.h"

namespace tervona::batch {
namespace {

using settings::SqliteDatabase;
using settings::SqliteStatement;

// The fields are zero-padded and ordered from the largest unit down. Comparing started or time as
// text therefore follows time order, which the since filter and ORDER BY time rely on.
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

QString now() { return QDateTime::currentDateTime().toString(kTimeFormat); }

// A NULL column gives a null QString. The byte count is taken after the text call, so the whole
// value is read even if it holds a zero byte.
QString columnText(sqlite3_stmt* row, int index) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(row, index)) : QString();
}

// The process of a run, out of the row's columns pid, host, boot and
// process_start from `first` on.
RunProcess processOf(sqlite3_stmt* row, int first) {
    return {sqlite3_column_int64(row, first), columnText(row, first + 1), columnText(row, first + 2),
            sqlite3_column_int64(row, first + 3)};
}

// Binds parameters 1, 2, ... in order; texts are copied by SQLite.
class Binder {
public:
    explicit Binder(sqlite3_stmt* statement) : statement_(statement) {}
    Binder& text(const QString& value) {
        const QByteArray bytes = value.toUtf8();
        // ok_ is only ever cleared, so the single ok() at the end of a chain reports whether any
        // bind in it failed. Binds after a failure still run.
        ok_ &= sqlite3_bind_text(statement_, ++index_, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Binder& integer(std::int64_t value) {
        ok_ &= sqlite3_bind_int64(statement_, ++index_, value) == SQLITE_OK;
        return *this;
    }
    bool ok() const { return ok_; }

private:
    sqlite3_stmt* statement_;
    // Pre-incremented from 0, so the first bind goes to parameter 1, SQLite's first index.
    int index_ = 0;
    bool ok_ = true;
};

// A label out of a row whose columns from `first` on are pending and inode:
// a pending one is made only while its name holds the file it was told of.
bool made(sqlite3_stmt* row, int first, const QString& file) {
    // The inode is stored as a signed 64-bit column and cast back to unsigned, so a value above
    // INT64_MAX keeps its bit pattern.
    return sqlite3_column_int(row, first) == 0 ||
           label::holdsFile(file, std::uint64_t(sqlite3_column_int64(row, first + 1)));
}

}  // namespace

std::unique_ptr<LabelJournal> LabelJournal::open(const std::filesystem::path& path, QString* setAside,
                                                 JournalCheck check) {
    JournalFile file = openJournalFile(path, check);
    if (file.state == JournalFile::State::Damaged) {
        // The connection is closed before renaming, so nothing still holds the damaged file or its
        // -wal and -shm while they move.
        file.db.reset();
        std::filesystem::path aside;
        try {
            aside = setAsideDamaged(path);
        } catch (const std::filesystem::filesystem_error& error) {
            throw JournalError(QStringLiteral("生成记录 %1 已损坏，也无法移到一旁：%2")
                                   .arg(QString::fromStdString(path.string()), QString::fromUtf8(error.what())));
        }
        if (setAside)
            *setAside = QStringLiteral("生成记录 %1 已损坏，已改名为 %2 保留，并开始新的生成记录。")
                            .arg(QString::fromStdString(path.string()), QString::fromStdString(aside.string()));
        // This makes an empty journal under the old name. If this open is damaged too, it falls to
        // the throw below and is not set aside a second time.
        file = openJournalFile(path, check);
    }
    if (file.state == JournalFile::State::Refused) throw JournalError(file.reason);
    if (file.state != JournalFile::State::Open)
        throw JournalError(QStringLiteral("无法打开生成记录 %1：%2").arg(QString::fromStdString(path.string()), file.reason));
    std::unique_ptr<LabelJournal> journal(new LabelJournal(std::move(file.db), path));
    // If a prepare fails with a damage code, fail marks damaged_, and destroying the unique_ptr
    // during the throw sets the file aside.
    journal->prepareStatements();
    return journal;
}

LabelJournal::LabelJournal(SqliteDatabase db, std::filesystem::path path)
    : db_(std::move(db)), path_(std::move(path)) {}

LabelJournal::~LabelJournal() {
    // Only a journal marked by fail is moved. Every cached statement and the connection are
    // released first, so the file is renamed with no handle open on it.
    if (!damaged_) return;
    for (SqliteStatement* statement : {&insertLabel_, &renamePending_, &confirm_, &findMade_, &findOthers_,
                                        &findClaim_, &putClaim_, &runProcess_})
        statement->reset();
    db_.reset();
    // The run already told the operator; a file that cannot be moved now is
    // found again by the next run that reads its damaged pages.
    try {
        setAsideDamaged(path_);
    } catch (const std::filesystem::filesystem_error&) {
    }
}

void LabelJournal::prepareStatements() {
    // reprint comes from the run's own row, so labels of a run with reprint_of set stay out of the
    // reprint = 0 lookups. A run id with no row gives NULL there, which the NOT NULL column
    // refuses, and the insert fails.
    insertLabel_ = settings::prepareStatement(
        db_.get(),
        "INSERT INTO labels(run, time, item, content, note, file, printer, job, verification, grade, reprint,"
        " pending, inode)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10,"
        " (SELECT reprint_of <> 0 FROM runs WHERE id = ?1), ?11, ?12)");
    renamePending_ = settings::prepareStatement(db_.get(), "UPDATE labels SET file = ?1, inode = ?2 WHERE id = ?3");
    confirm_ = settings::prepareStatement(db_.get(), "UPDATE labels SET pending = 0 WHERE id = ?1");
    findMade_ = settings::prepareStatement(
        db_.get(),
        "SELECT time, file, pending, inode FROM labels WHERE content = ?1 AND reprint = 0 ORDER BY time");
    findOthers_ = settings::prepareStatement(
        db_.get(),
        "SELECT run, file, pending, inode FROM labels WHERE content = ?1 AND reprint = 0 AND run <> ?2");
    findClaim_ = settings::prepareStatement(db_.get(), "SELECT run FROM claims WHERE content = ?1 AND run <> ?2");
    // Content is the key, so a claim left by a run found not alive is replaced by this run's.
    putClaim_ = settings::prepareStatement(db_.get(), "INSERT OR REPLACE INTO claims(content, run) VALUES(?1, ?2)");
    runProcess_ = settings::prepareStatement(
        db_.get(), "SELECT pid, host, boot, process_start, end_state FROM runs WHERE id = ?1");
    if (!insertLabel_ || !renamePending_ || !confirm_ || !findMade_ || !findOthers_ || !findClaim_ || !putClaim_ ||
        !runProcess_)
        fail("读取");
}

void LabelJournal::fail(const char* action) {
    // This reads the connection's latest message and extended code, so it must be called straight
    // after the failing call, before another call replaces them.
    fail(action, QString::fromUtf8(sqlite3_errmsg(db_.get())), sqlite3_extended_errcode(db_.get()));
}

// Damage SQLite meets in a page a run reads marks the journal: it is set
// aside once closed, and the run stops before its next label.
void LabelJournal::fail(const char* action, const QString& reason, int code) {
    const QString path = QString::fromStdString(path_.string());
    // Only NOTADB and CORRUPT, plain or extended, mark the journal damaged. Every other code
    // throws the plain error naming the action.
    if (damagedCode(code)) {
        damaged_ = true;
        throw JournalError(QStringLiteral("生成记录 %1 已损坏（%2）：关闭后这个文件改名保留，下次开始新的生成记录。")
                               .arg(path, reason),
                           true);
    }
    throw JournalError(QStringLiteral("无法%1生成记录 %2：%3").arg(QString::fromUtf8(action), path, reason));
}

std::int64_t LabelJournal::startRun(const RunStart& start) {
    // Runs with dead processes are closed as interrupted before this run's row is added.
    markInterrupted();
    const RunProcess process = RunProcess::current();
    const SqliteStatement statement = settings::prepareStatement(
        db_.get(),
        "INSERT INTO runs(started, source_kind, source, to_printer, reprint_of, pid, host, boot, process_start)"
        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    if (!statement ||
        !Binder(statement.get()).text(now()).text(start.source.kind).text(start.source.identity)
             .integer(start.toPrinter).integer(start.reprintOf).integer(process.pid).text(process.host)
             .text(process.boot).integer(process.started).ok() ||
        sqlite3_step(statement.get()) != SQLITE_DONE)
        fail("写入");
    // The new row id is the run id that record, claim, endRun and releaseClaims take.
    return sqlite3_last_insert_rowid(db_.get());
}

// Runs still marked running whose process is gone end as interrupted.
void LabelJournal::markInterrupted() {
    const SqliteStatement statement = settings::prepareStatement(
        db_.get(), "SELECT id, pid, host, boot, process_start FROM runs WHERE end_state = 0");
    if (!statement) fail("读取");
    // Ids are gathered first and updated only after the select has stepped to its end, so no write
    // runs while it is reading.
    std::vector<std::int64_t> gone;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        if (!processOf(statement.get(), 1).alive()) gone.push_back(sqlite3_column_int64(statement.get(), 0));
    if (step != SQLITE_DONE) fail("读取");
    const SqliteStatement mark = settings::prepareStatement(
        db_.get(), "UPDATE runs SET ended = ?1, end_state = ?2 WHERE id = ?3 AND end_state = 0");
    for (const std::int64_t run : gone) {
        // Checked inside the loop, so a failed prepare only matters when there is a run to mark.
        if (!mark) fail("写入");
        sqlite3_reset(mark.get());
        if (!Binder(mark.get()).text(now()).integer(int(RunEnd::Interrupted)).integer(run).ok() ||
            sqlite3_step(mark.get()) != SQLITE_DONE)
            fail("写入");
    }
}

// With pendingInode set, the label goes in as pending with that inode; without it, the label
// counts as made at once. A nonzero confirming names an earlier pending label that is confirmed
// inside this insert's transaction, so both changes land or neither does.
std::int64_t LabelJournal::record(std::int64_t run, const LabelRecord& label, std::optional<std::uint64_t> pendingInode,
                                  std::int64_t confirming) {
    // Confirming the label before in the same commit keeps one commit per label.
    if (confirming != 0 && sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        fail("写入");
    sqlite3_stmt* statement = insertLabel_.get();
    sqlite3_reset(statement);
    const bool bound = Binder(statement).integer(run).text(now()).integer(label.item).text(label.content)
                           .text(label.note).text(label.file).text(label.printer).integer(label.job)
                           .text(label.verification).text(label.grade).integer(pendingInode.has_value())
                           .integer(std::int64_t(pendingInode.value_or(0))).ok();
    const bool inserted = bound && sqlite3_step(statement) == SQLITE_DONE;
    const std::int64_t id = sqlite3_last_insert_rowid(db_.get());
    // With no explicit transaction open, the insert commits by itself.
    if (confirming == 0) {
        if (!inserted) fail("写入");
        return id;
    }
    if (!inserted || !confirmed(confirming) ||
        sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message and code are saved before ROLLBACK, which would replace them, so fail
        // reports the error that caused the rollback.
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_.get()));
        const int code = sqlite3_extended_errcode(db_.get());
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        fail("写入", reason, code);
    }
    return id;
}

// Returns false instead of throwing, so record can roll back first. An id with no row still steps
// to DONE and counts as confirmed.
bool LabelJournal::confirmed(std::int64_t label) {
    sqlite3_stmt* statement = confirm_.get();
    sqlite3_reset(statement);
    return Binder(statement).integer(label).ok() && sqlite3_step(statement) == SQLITE_DONE;
}

void LabelJournal::confirm(std::int64_t label) {
    if (!confirmed(label)) fail("写入");
}

// Only the name and inode change. pending stays set, so the label counts only while the new name
// holds the new inode.
void LabelJournal::renamePending(std::int64_t label, const QString& file, std::uint64_t inode) {
    sqlite3_stmt* statement = renamePending_.get();
    sqlite3_reset(statement);
    if (!Binder(statement).text(file).integer(std::int64_t(inode)).integer(label).ok() ||
        sqlite3_step(statement) != SQLITE_DONE)
        fail("写入");
}

void LabelJournal::forgetPending(std::int64_t label) {
    const SqliteStatement statement =
        settings::prepareStatement(db_.get(), "DELETE FROM labels WHERE id = ?1 AND pending <> 0");
    if (!statement || !Binder(statement.get()).integer(label).ok() || sqlite3_step(statement.get()) != SQLITE_DONE)
        fail("写入");
}

void LabelJournal::endRun(std::int64_t run, RunEnd end, const QString& message) {
    const SqliteStatement statement = settings::prepareStatement(
        db_.get(), "UPDATE runs SET ended = ?1, end_state = ?2, message = ?3 WHERE id = ?4");
    if (!statement ||
        !Binder(statement.get()).text(now()).integer(int(end)).text(message).integer(run).ok() ||
        sqlite3_step(statement.get()) != SQLITE_DONE)
        fail("写入");
}

namespace {

// Column 8 counts only confirmed labels. Made pending labels are added afterwards from
// pendingMade, because checking them needs the file system. The trailing space lets a WHERE be
// appended.
constexpr const char* kRunColumns =
    "SELECT id, started, source_kind, source, to_printer, reprint_of, end_state, message,"
    " (SELECT count(*) FROM labels WHERE labels.run = runs.id AND pending = 0), pid, host, boot, process_start"
    " FROM runs ";

RunSummary runFrom(sqlite3_stmt* row) {
    RunSummary run;
    run.id = sqlite3_column_int64(row, 0);
    run.started = columnText(row, 1);
    run.source = {columnText(row, 2), columnText(row, 3)};
    run.toPrinter = sqlite3_column_int(row, 4) != 0;
    run.reprintOf = sqlite3_column_int64(row, 5);
    const int end = sqlite3_column_int(row, 6);
    // A stored value outside the enum's range reads as Running, which the next step may still turn
    // into Interrupted.
    run.end = end >= int(RunEnd::Running) && end <= int(RunEnd::Interrupted) ? RunEnd(end) : RunEnd::Running;
    // A run whose process is gone shows so before a later run marks it.
    if (run.end == RunEnd::Running && !processOf(row, 9).alive()) run.end = RunEnd::Interrupted;
    run.message = columnText(row, 7);
    run.labels = sqlite3_column_int(row, 8);
    return run;
}

}  // namespace

std::vector<RunSummary> LabelJournal::runs(const QString& since, const std::optional<QString>& content) {
    // since is compared as text, so it must be written in kTimeFormat to select by time.
    std::string sql = std::string(kRunColumns) + "WHERE started >= ?1";
    if (content) sql += " AND id IN (SELECT run FROM labels WHERE content = ?2)";
    const SqliteStatement statement = settings::prepareStatement(db_.get(), sql + " ORDER BY id");
    if (!statement) fail("读取");
    Binder binder(statement.get());
    binder.text(since);
    if (content) binder.text(*content);
    if (!binder.ok()) fail("读取");
    std::vector<RunSummary> found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) found.push_back(runFrom(statement.get()));
    if (step != SQLITE_DONE) fail("读取");
    // One pass over all pending labels serves every listed run. A run missing from the map has no
    // made pending label.
    const std::map<std::int64_t, int> pending = pendingMade();
    for (RunSummary& run : found)
        if (const auto more = pending.find(run.id); more != pending.end()) run.labels += more->second;
    return found;
}

std::map<std::int64_t, int> LabelJournal::pendingMade() {
    // The WHERE matches the condition of the partial index labels_pending, so only the few pending
    // rows are read. The count per run includes only labels whose file still holds their inode.
    const SqliteStatement statement =
        settings::prepareStatement(db_.get(), "SELECT run, file, pending, inode FROM labels WHERE pending <> 0");
    if (!statement) fail("读取");
    std::map<std::int64_t, int> counts;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW)
        if (made(statement.get(), 2, columnText(statement.get(), 1))) ++counts[sqlite3_column_int64(statement.get(), 0)];
    if (step != SQLITE_DONE) fail("读取");
    return counts;
}

std::optional<RunSummary> LabelJournal::run(std::int64_t id) {
    const SqliteStatement statement = settings::prepareStatement(db_.get(), std::string(kRunColumns) + "WHERE id = ?1");
    if (!statement || !Binder(statement.get()).integer(id).ok()) fail("读取");
    const int step = sqlite3_step(statement.get());
    // nullopt only when no run has this id. Any other step result throws.
    if (step == SQLITE_DONE) return std::nullopt;
    if (step != SQLITE_ROW) fail("读取");
    RunSummary found = runFrom(statement.get());
    const std::map<std::int64_t, int> pending = pendingMade();
    if (const auto more = pending.find(id); more != pending.end()) found.labels += more->second;
    return found;
}

std::vector<LabelRecord> LabelJournal::labels(std::int64_t run) {
    const SqliteStatement statement = settings::prepareStatement(
        db_.get(),
        "SELECT item, content, note, file, printer, job, verification, grade, time, pending, inode FROM labels"
        " WHERE run = ?1 ORDER BY item, id");
    if (!statement || !Binder(statement.get()).integer(run).ok()) fail("读取");
    std::vector<LabelRecord> found;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        if (!made(row, 9, columnText(row, 3))) continue;
        found.push_back({sqlite3_column_int(row, 0), columnText(row, 1), columnText(row, 2), columnText(row, 3),
                         columnText(row, 4), sqlite3_column_int(row, 5), columnText(row, 6), columnText(row, 7),
                         columnText(row, 8)});
    }
    if (step != SQLITE_DONE) fail("读取");
    return found;
}

// Returns the earliest made label of the content outside reprint runs. An earlier pending label
// whose file is gone is skipped, so a later made one can still be found.
std::optional<MadeBefore> LabelJournal::madeBefore(const QString& content) {
    sqlite3_stmt* statement = findMade_.get();
    sqlite3_reset(statement);
    if (!Binder(statement).text(content).ok()) fail("读取");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        if (made(statement, 2, columnText(statement, 1))) {
            MadeBefore found{content, columnText(statement, 0)};
            // A statement left on a row keeps its read snapshot, and a later
            // write of this connection then fails at once instead of waiting.
            sqlite3_reset(statement);
            return found;
        }
    if (step != SQLITE_DONE) fail("读取");
    return std::nullopt;
}

bool LabelJournal::claim(std::int64_t run, const QString& content) {
    // The write lock is taken before the look, so that no other run claims
    // or records the content between the two.
    if (sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) fail("写入");
    try {
        // claimable and fail can throw inside the transaction; the catch below rolls back, so the
        // immediate transaction is never left open.
        const bool free = claimable(run, content);
        sqlite3_stmt* statement = putClaim_.get();
        sqlite3_reset(statement);
        if (free && (!Binder(statement).text(content).integer(run).ok() || sqlite3_step(statement) != SQLITE_DONE))
            fail("写入");
        if (sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) fail("写入");
        // When the content is not free, the empty transaction still commits, releasing the write
        // lock, and false is returned.
        return free;
    } catch (const JournalError&) {
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// A label of another run counts when it was made, or while its run is
// naming its file; a claim while its run's process is there.
bool LabelJournal::claimable(std::int64_t run, const QString& content) {
    // Any made label of another run blocks at once. Runs whose labels are still being named, and
    // the holder of any claim, block only while alive. For example, another run's pending label
    // whose file is gone, from a run whose process has exited, leaves the content claimable.
    std::vector<std::int64_t> naming;
    sqlite3_stmt* labels = findOthers_.get();
    sqlite3_reset(labels);
    if (!Binder(labels).text(content).integer(run).ok()) fail("读取");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(labels)) == SQLITE_ROW) {
        if (made(labels, 2, columnText(labels, 1))) {
            sqlite3_reset(labels);  // no read snapshot left behind
            return false;
        }
        naming.push_back(sqlite3_column_int64(labels, 0));
    }
    if (step != SQLITE_DONE) fail("读取");
    sqlite3_stmt* claim = findClaim_.get();
    sqlite3_reset(claim);
    if (!Binder(claim).text(content).integer(run).ok()) fail("读取");
    step = sqlite3_step(claim);
    // The content is the claims key, so at most one row comes back.
    if (step == SQLITE_ROW) naming.push_back(sqlite3_column_int64(claim, 0));
    else if (step != SQLITE_DONE) fail("读取");
    // Reset here, as with the labels statement, so no read snapshot is held before runAlive steps
    // another statement.
    sqlite3_reset(claim);
    for (const std::int64_t other : naming)
        if (runAlive(other)) return false;
    return true;
}

bool LabelJournal::runAlive(std::int64_t run) {
    sqlite3_stmt* statement = runProcess_.get();
    sqlite3_reset(statement);
    if (!Binder(statement).integer(run).ok()) fail("读取");
    const int step = sqlite3_step(statement);
    // A run id with no row counts as not alive, so it never blocks a claim.
    if (step == SQLITE_DONE) return false;
    if (step != SQLITE_ROW) fail("读取");
    // A run that recorded its end makes nothing more, whatever its process.
    const bool alive = sqlite3_column_int(statement, 4) == 0 && processOf(statement, 0).alive();
    sqlite3_reset(statement);
    return alive;
}

void LabelJournal::releaseClaims(std::int64_t run) {
    // Drops every claim the run holds. Another run can then claim those contents unless a made
    // label already exists.
    const SqliteStatement statement = settings::prepareStatement(db_.get(), "DELETE FROM claims WHERE run = ?1");
    if (!statement || !Binder(statement.get()).integer(run).ok() || sqlite3_step(statement.get()) != SQLITE_DONE)
        fail("写入");
}

// Only Failed carries the message. Running, and any value outside the enum, give "running".
QString runEndText(RunEnd end, const QString& message) {
    switch (end) {
        case RunEnd::Done: return QStringLiteral("done");
        case RunEnd::Cancelled: return QStringLiteral("cancelled");
        case RunEnd::Failed: return QStringLiteral("failed: ") + message;
        case RunEnd::Interrupted: return QStringLiteral("interrupted");
        case RunEnd::Running: break;
    }
    return QStringLiteral("running");
}

}  // namespace tervona::batch
