#include "batch/journal/label_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <map>
#include <string>

#include "label/temporary_file.h"

namespace tervona::batch {
namespace {

using settings::SqliteDatabase;
using settings::SqliteStatement;

constexpr int kBusyWaitMs = 3000;
const char* const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The labels carry their run's reprint mark so that the made-before lookup is
// one search of one index. A label file is recorded pending (with the inode
// number its name will hold) just before it gets its final name, and
// confirmed once it has it: a pending label counts as made only while its
// name holds that file. The few pending labels have an index of their own.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS runs("
    " id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT,"
    " source_kind TEXT NOT NULL, source TEXT NOT NULL, to_printer INTEGER NOT NULL,"
    " reprint_of INTEGER NOT NULL DEFAULT 0, end_state INTEGER NOT NULL DEFAULT 0, message TEXT);"
    "CREATE TABLE IF NOT EXISTS labels("
    " id INTEGER PRIMARY KEY, run INTEGER NOT NULL REFERENCES runs(id), time TEXT NOT NULL,"
    " item INTEGER NOT NULL, content TEXT NOT NULL, note TEXT NOT NULL, file TEXT NOT NULL,"
    " printer TEXT NOT NULL, job INTEGER NOT NULL, verification TEXT NOT NULL, grade TEXT NOT NULL,"
    " reprint INTEGER NOT NULL, pending INTEGER NOT NULL DEFAULT 0, inode INTEGER NOT NULL DEFAULT 0);"
    "CREATE INDEX IF NOT EXISTS labels_by_content ON labels(content, reprint, time);"
    "CREATE INDEX IF NOT EXISTS labels_by_run ON labels(run, item);"
    "CREATE INDEX IF NOT EXISTS runs_by_start ON runs(started);";

// Journals made before labels could be pending gain the two columns.
constexpr const char* kPendingColumns =
    "ALTER TABLE labels ADD COLUMN pending INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE labels ADD COLUMN inode INTEGER NOT NULL DEFAULT 0;";
constexpr const char* kPendingIndex =
    "CREATE INDEX IF NOT EXISTS labels_pending ON labels(run) WHERE pending <> 0;";

QString now() { return QDateTime::currentDateTime().toString(kTimeFormat); }

QString columnText(sqlite3_stmt* row, int index) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, index));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(row, index)) : QString();
}

// Binds parameters 1, 2, ... in order; texts are copied by SQLite.
class Binder {
public:
    explicit Binder(sqlite3_stmt* statement) : statement_(statement) {}
    Binder& text(const QString& value) {
        const QByteArray bytes = value.toUtf8();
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
    int index_ = 0;
    bool ok_ = true;
};

bool damaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Creates the file with the owner's rights only, so that SQLite's side files
// (-wal, -shm) take the same mode.
void createPrivately(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // sqlite3_open_v2 names the reason
    ::close(fd);
}

bool hasPendingColumn(sqlite3* db) {
    const SqliteStatement statement =
        settings::prepareStatement(db, "SELECT 1 FROM pragma_table_info('labels') WHERE name = 'pending'");
    return statement && sqlite3_step(statement.get()) == SQLITE_ROW;
}

// A label out of a row whose columns from `first` on are pending and inode:
// a pending one is made only while its name holds the file it was told of.
bool made(sqlite3_stmt* row, int first, const QString& file) {
    return sqlite3_column_int(row, first) == 0 ||
           label::holdsFile(file, std::uint64_t(sqlite3_column_int64(row, first + 1)));
}

SqliteDatabase openDatabase(const std::filesystem::path& path, int& code) {
    createPrivately(path);
    sqlite3* handle = nullptr;
    code = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    SqliteDatabase db(handle);
    if (code != SQLITE_OK) return db;
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
    // WAL with NORMAL sync: a commit survives the process being killed; the
    // schema is made in one transaction.
    code = sqlite3_exec(db.get(),
                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                        "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && !hasPendingColumn(db.get()))
        code = sqlite3_exec(db.get(), kPendingColumns, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db.get(), kPendingIndex, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

// Moves the damaged file and its side files to names no file has; nothing is
// deleted. Returns the new name of the journal.
std::filesystem::path setAsideDamaged(const std::filesystem::path& path) {
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss");
    std::filesystem::path aside;
    for (int n = 0;; ++n) {
        aside = path.string() + ".damaged-" + stamp.toStdString() + (n ? "-" + std::to_string(n) : "");
        if (!std::filesystem::exists(aside)) break;
    }
    for (const char* side : {"-wal", "-shm"}) {
        std::error_code ignored;
        const std::filesystem::path file = path.string() + side;
        if (std::filesystem::exists(file, ignored)) std::filesystem::rename(file, aside.string() + side, ignored);
    }
    std::filesystem::rename(path, aside);
    return aside;
}

}  // namespace

std::unique_ptr<LabelJournal> LabelJournal::open(const std::filesystem::path& path, QString* setAside) {
    int code = SQLITE_OK;
    SqliteDatabase db = openDatabase(path, code);
    if (damaged(code)) {
        db.reset();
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
        db = openDatabase(path, code);
    }
    if (code != SQLITE_OK) {
        const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db.get())) : QString::fromUtf8(sqlite3_errstr(code));
        throw JournalError(QStringLiteral("无法打开生成记录 %1：%2").arg(QString::fromStdString(path.string()), reason));
    }
    std::unique_ptr<LabelJournal> journal(new LabelJournal(std::move(db), path));
    journal->prepareStatements();
    return journal;
}

LabelJournal::LabelJournal(SqliteDatabase db, std::filesystem::path path)
    : db_(std::move(db)), path_(std::move(path)) {}

void LabelJournal::prepareStatements() {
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
    if (!insertLabel_ || !renamePending_ || !confirm_ || !findMade_) fail("读取");
}

void LabelJournal::fail(const char* action) const { fail(action, QString::fromUtf8(sqlite3_errmsg(db_.get()))); }

void LabelJournal::fail(const char* action, const QString& reason) const {
    throw JournalError(QStringLiteral("无法%1生成记录 %2：%3")
                           .arg(QString::fromUtf8(action), QString::fromStdString(path_.string()), reason));
}

std::int64_t LabelJournal::startRun(const RunStart& start) {
    const SqliteStatement statement = settings::prepareStatement(
        db_.get(), "INSERT INTO runs(started, source_kind, source, to_printer, reprint_of) VALUES(?1, ?2, ?3, ?4, ?5)");
    if (!statement ||
        !Binder(statement.get()).text(now()).text(start.source.kind).text(start.source.identity)
             .integer(start.toPrinter).integer(start.reprintOf).ok() ||
        sqlite3_step(statement.get()) != SQLITE_DONE)
        fail("写入");
    return sqlite3_last_insert_rowid(db_.get());
}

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
    if (confirming == 0) {
        if (!inserted) fail("写入");
        return id;
    }
    if (!inserted || !confirmed(confirming) ||
        sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString reason = QString::fromUtf8(sqlite3_errmsg(db_.get()));
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        fail("写入", reason);
    }
    return id;
}

bool LabelJournal::confirmed(std::int64_t label) {
    sqlite3_stmt* statement = confirm_.get();
    sqlite3_reset(statement);
    return Binder(statement).integer(label).ok() && sqlite3_step(statement) == SQLITE_DONE;
}

void LabelJournal::confirm(std::int64_t label) {
    if (!confirmed(label)) fail("写入");
}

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

constexpr const char* kRunColumns =
    "SELECT id, started, source_kind, source, to_printer, reprint_of, end_state, message,"
    " (SELECT count(*) FROM labels WHERE labels.run = runs.id AND pending = 0) FROM runs ";

RunSummary runFrom(sqlite3_stmt* row) {
    RunSummary run;
    run.id = sqlite3_column_int64(row, 0);
    run.started = columnText(row, 1);
    run.source = {columnText(row, 2), columnText(row, 3)};
    run.toPrinter = sqlite3_column_int(row, 4) != 0;
    run.reprintOf = sqlite3_column_int64(row, 5);
    const int end = sqlite3_column_int(row, 6);
    run.end = end >= int(RunEnd::Running) && end <= int(RunEnd::Failed) ? RunEnd(end) : RunEnd::Running;
    run.message = columnText(row, 7);
    run.labels = sqlite3_column_int(row, 8);
    return run;
}

}  // namespace

std::vector<RunSummary> LabelJournal::runs(const QString& since, const std::optional<QString>& content) {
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
    const std::map<std::int64_t, int> pending = pendingMade();
    for (RunSummary& run : found)
        if (const auto more = pending.find(run.id); more != pending.end()) run.labels += more->second;
    return found;
}

std::map<std::int64_t, int> LabelJournal::pendingMade() {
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

std::optional<MadeBefore> LabelJournal::madeBefore(const QString& content) {
    sqlite3_stmt* statement = findMade_.get();
    sqlite3_reset(statement);
    if (!Binder(statement).text(content).ok()) fail("读取");
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW)
        if (made(statement, 2, columnText(statement, 1))) return MadeBefore{content, columnText(statement, 0)};
    if (step != SQLITE_DONE) fail("读取");
    return std::nullopt;
}

QString runEndText(RunEnd end, const QString& message) {
    switch (end) {
        case RunEnd::Done: return QStringLiteral("done");
        case RunEnd::Cancelled: return QStringLiteral("cancelled");
        case RunEnd::Failed: return QStringLiteral("failed: ") + message;
        case RunEnd::Running: break;
    }
    return QStringLiteral("running");
}

}  // namespace tervona::batch
