#include "batch/journal/journal_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <string>

namespace tervona::batch {
namespace {

using settings::SqliteDatabase;
using settings::SqliteStatement;
using State = JournalFile::State;

constexpr int kBusyWaitMs = 3000;
// "TVJL": the journal's mark in the database header.
constexpr int kApplicationId = 0x54564a4c;

// The labels carry their run's reprint mark so that the made-before lookup is
// one search of one index. A label file is recorded pending (with the inode
// number its name will hold) just before it gets its final name, and
// confirmed once it has it: a pending label counts as made only while its
// name holds that file. The few pending labels have an index of their own.
// A run keeps the process making it, so that one whose process is gone shows
// as interrupted; a content a guarded run is making is claimed by it, one
// claim per content, so that two runs never both make it.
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
    "CREATE TABLE IF NOT EXISTS claims(content TEXT PRIMARY KEY, run INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS labels_by_content ON labels(content, reprint, time);"
    "CREATE INDEX IF NOT EXISTS labels_by_run ON labels(run, item);"
    "CREATE INDEX IF NOT EXISTS runs_by_start ON runs(started);";

// Columns later journals gained, each with the table it belongs to and the
// statement that adds it to an older journal.
struct AddedColumns {
    const char* table;
    const char* column;
    const char* add;
};
constexpr AddedColumns kAddedColumns[] = {
    {"labels", "pending",
     "ALTER TABLE labels ADD COLUMN pending INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE labels ADD COLUMN inode INTEGER NOT NULL DEFAULT 0;"},
    {"runs", "pid",
     "ALTER TABLE runs ADD COLUMN pid INTEGER NOT NULL DEFAULT 0;"
     "ALTER TABLE runs ADD COLUMN host TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE runs ADD COLUMN boot TEXT NOT NULL DEFAULT '';"
     "ALTER TABLE runs ADD COLUMN process_start INTEGER NOT NULL DEFAULT 0;"},
};
constexpr const char* kPendingIndex =
    "CREATE INDEX IF NOT EXISTS labels_pending ON labels(run) WHERE pending <> 0;";

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

JournalFile outcome(SqliteDatabase db, State state, const QString& reason) {
    return {std::move(db), state, reason};
}

// The state of a failed SQLite call, with SQLite's reason.
JournalFile failure(SqliteDatabase db, int code) {
    const QString reason = db ? QString::fromUtf8(sqlite3_errmsg(db.get())) : QString::fromUtf8(sqlite3_errstr(code));
    return outcome(std::move(db), damagedCode(code) ? State::Damaged : State::Failed, reason);
}

QString linkRefusal(const std::filesystem::path& path) {
    return QStringLiteral("生成记录 %1 处有一个链接，为安全起见没有打开：请删除这个链接。").arg(pathText(path));
}

// The journal or a side file SQLite would open through a link.
bool linkAt(const std::filesystem::path& path) {
    for (const char* side : {"", "-wal", "-shm"}) {
        struct stat status {};
        if (::lstat((path.string() + side).c_str(), &status) == 0 && S_ISLNK(status.st_mode)) return true;
    }
    return false;
}

// Creates the file with the owner's rights only, so that SQLite's side files
// (-wal, -shm) take the same mode; never through a link, and never waiting
// on a pipe. The operator's reason when the path holds no regular file (a
// link, a pipe, a device), else empty: SQLite names any other failure.
QString createPrivately(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ELOOP) return linkRefusal(path);
    if (fd < 0) return {};
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    ::close(fd);
    return regular ? QString() : QStringLiteral("生成记录 %1 不是普通文件，没有打开。").arg(pathText(path));
}

bool hasColumn(sqlite3* db, const char* table, const char* column) {
    const SqliteStatement statement = settings::prepareStatement(
        db, std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name = ?1");
    return statement && sqlite3_bind_text(statement.get(), 1, column, -1, SQLITE_STATIC) == SQLITE_OK &&
           sqlite3_step(statement.get()) == SQLITE_ROW;
}

// One integer or text row of a query; SQLite's code otherwise.
int firstRow(sqlite3* db, const char* sql, std::string& value) {
    const SqliteStatement statement = settings::prepareStatement(db, sql);
    if (!statement) return sqlite3_errcode(db);
    const int step = sqlite3_step(statement.get());
    if (step == SQLITE_ROW) value = settings::textColumn(statement.get(), 0);
    return step == SQLITE_ROW || step == SQLITE_DONE ? SQLITE_OK : step;
}

// Ours: marked as a journal, or unmarked and empty (new) or holding only a
// journal's tables (a journal written before the mark).
int isJournal(sqlite3* db, bool& ours) {
    std::string id, tables, journalTables;
    int code = firstRow(db, "PRAGMA application_id", id);
    if (code == SQLITE_OK)
        code = firstRow(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", tables);
    if (code == SQLITE_OK)
        code = firstRow(db,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                        " AND name IN ('runs', 'labels', 'claims')", journalTables);
    ours = id == std::to_string(kApplicationId) ||
           (id == "0" && (tables == "0" || (tables == journalTables && hasColumn(db, "labels", "content") &&
                                            hasColumn(db, "runs", "source_kind"))));
    return code;
}

int checkWhole(sqlite3* db, bool& whole) {
    std::string verdict;
    const int code = firstRow(db, "PRAGMA quick_check", verdict);
    whole = verdict == "ok";
    return code;
}

// WAL with NORMAL sync: a commit survives the process being killed; the
// schema and the mark are made in one transaction.
int prepareSchema(sqlite3* db) {
    int code = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN IMMEDIATE;", nullptr,
                            nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    for (const AddedColumns& added : kAddedColumns)
        if (code == SQLITE_OK && !hasColumn(db, added.table, added.column))
            code = sqlite3_exec(db, added.add, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, kPendingIndex, nullptr, nullptr, nullptr);
    const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId);
    if (code == SQLITE_OK) code = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) code = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    else sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return code;
}

}  // namespace

bool damagedCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

JournalFile openJournalFile(const std::filesystem::path& path, JournalCheck check) {
    const QString refused = linkAt(path) ? linkRefusal(path) : createPrivately(path);
    if (!refused.isEmpty()) return outcome(nullptr, State::Refused, refused);
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    SqliteDatabase db(handle);
    if (opened != SQLITE_OK) return failure(std::move(db), opened);
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
    bool ours = false;
    if (const int code = isJournal(db.get(), ours); code != SQLITE_OK) return failure(std::move(db), code);
    if (!ours)
        return outcome(std::move(db), State::Refused,
                       QStringLiteral("%1 不是本程序的生成记录，而是另一个程序的数据库，没有作任何改动："
                                      "请移走这个文件，或用 TERVONA_JOURNAL_DIR 另选一个文件夹。")
                           .arg(pathText(path)));
    bool whole = true;
    if (check == JournalCheck::Whole)
        if (const int code = checkWhole(db.get(), whole); code != SQLITE_OK) return failure(std::move(db), code);
    if (!whole) return outcome(std::move(db), State::Damaged, QStringLiteral("database disk image is malformed"));
    if (const int code = prepareSchema(db.get()); code != SQLITE_OK) return failure(std::move(db), code);
    return outcome(std::move(db), State::Open, {});
}

std::filesystem::path setAsideDamaged(const std::filesystem::path& path) {
    const std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toStdString();
    for (int n = 0; n < 1000; ++n) {
        std::string aside = path.string() + ".damaged-" + stamp;
        if (n > 0) aside += '-' + std::to_string(n);
        struct stat status {};
        if (::lstat(aside.c_str(), &status) == 0 || ::lstat((aside + "-wal").c_str(), &status) == 0 ||
            ::lstat((aside + "-shm").c_str(), &status) == 0)
            continue;
        // The side files go first, so that a journal started in the old
        // name never finds the damaged one's log; no rename replaces a file.
        for (const char* side : {"-wal", "-shm"})
            ::renameat2(AT_FDCWD, (path.string() + side).c_str(), AT_FDCWD, (aside + side).c_str(), RENAME_NOREPLACE);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        if (errno != EEXIST) break;
    }
    throw std::filesystem::filesystem_error("rename", path, std::error_code(errno, std::generic_category()));
}

}  // namespace tervona::batch
