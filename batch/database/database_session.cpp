#include "batch/database/database_session.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <tuple>
#include <utility>

#include "label/label_error.h"
#include "encode/regular_file.h"
#include "batch/database/postgres_rows.h"
#include "batch/database/sql_query_rows.h"

namespace tervona::batch::database {
namespace {

// Each session its own connection name: a window's test and a run may be open at once.
QString newConnectionName() {
    static std::atomic<int> sessions{0};
    return QStringLiteral("tervona-database-%1").arg(++sessions);
}

// Read-only and bounded waits, as each driver is told them. PostgreSQL's
// keepalives and TCP user timeout notice a server that went away while rows
// were being read; its statement timeout is set per statement (limitStatementTime).
QString connectOptions(DatabaseType type, int seconds) {
    switch (type) {
        case DatabaseType::Sqlite: return QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(seconds * 1000);
        case DatabaseType::PostgreSql:
            return QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%1;keepalives_interval=5;"
                                  "keepalives_count=3;tcp_user_timeout=%2;application_name=tervona;"
                                  "options='-c default_transaction_read_only=on'")
                .arg(seconds)
                .arg(seconds * 1000);
        // Qt's driver takes no option that reads the MySQL option file: its
        // user and password are not read (the password is asked for).
        case DatabaseType::MySql:
            return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
                .arg(seconds);
        case DatabaseType::Odbc:
            return QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY;SQL_ATTR_LOGIN_TIMEOUT=%1;"
                                  "SQL_ATTR_CONNECTION_TIMEOUT=%1")
                .arg(seconds);
    }
    return {};
}

// A SQLite file in WAL mode opened to read gets "-wal" and "-shm" files
// beside it, which a reader cannot remove when it closes. Without a "-wal"
// file every row is in the file itself, and it is opened as immutable: then
// nothing is made beside it. (With one, another program is writing it, and
// the files are already there.)
bool walFileWithoutLog(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-wal"))) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header[18] == 2 && header[19] == 2;  // the WAL's write and read versions
}

// The name the driver opens, with its options for the file.
std::pair<QString, QString> sqliteNameAndOptions(const QString& path, const QString& options) {
    if (!walFileWithoutLog(path)) return {path, options};
    const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return {url.toString(QUrl::FullyEncoded) + QStringLiteral("?immutable=1"), options + QStringLiteral(";QSQLITE_OPEN_URI")};
}

// Before anything is opened: a missing driver or SQLite file, or a password
// typed into an ODBC connection string (it would be stored with the settings).
void checkBeforeConnecting(const DatabaseSettings& settings) {
    const DatabaseKind& kind = databaseKind(settings.type);
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kind.driver)))
        throw label::LabelError(QStringLiteral("没有安装 %1 的数据库驱动 %2。\r请安装软件包 %3（sudo apt install %3）后再试。")
                             .arg(QLatin1String(kind.caption), QLatin1String(kind.driver), QLatin1String(kind.package)));
    if (settings.type == DatabaseType::Sqlite) {
        const std::string problem = encode::regularFileProblem(QFile::encodeName(settings.database).toStdString());
        if (!problem.empty())
            throw label::LabelError(QStringLiteral("无法打开 SQLite 文件。\r") + QString::fromStdString(problem));
    }
    static const QRegularExpression passwordKey(QStringLiteral("(^|;)\\s*(PWD|PASSWORD)\\s*="),
                                                QRegularExpression::CaseInsensitiveOption);
    if (settings.type == DatabaseType::Odbc && settings.database.contains(passwordKey))
        throw label::LabelError(QStringLiteral("ODBC 的“数据库”中不能写密码（PWD=）：密码不会保存，请在运行时输入，或写在 DSN 的配置中。"));
}

}  // namespace

QString databaseFailure(const QString& what, const QString& databaseText) {
    return what + QStringLiteral("\r数据库的回答：") + databaseText.trimmed();
}

QString cellText(const QSqlQuery& rows, int column) {
    const QVariant value = rows.value(column);
    return value.isNull() ? QString() : value.toString();
}

void makeForwardOnly(QSqlQuery& rows) {
    rows.setForwardOnly(true);
    rows.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

DatabaseSession::DatabaseSession(const DatabaseSettings& settings, const std::optional<QString>& password)
    : settings_(settings), name_(newConnectionName()) {
    checkBeforeConnecting(settings_);
    try {
        open(password);
        beginReadOnly();
    } catch (...) {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
        throw;
    }
}

DatabaseSession::~DatabaseSession() {
    QSqlDatabase::database(name_, false).close();  // ends the transaction: nothing was written
    QSqlDatabase::removeDatabase(name_);
}

void DatabaseSession::open(const std::optional<QString>& password) {
    const DatabaseKind& kind = databaseKind(settings_.type);
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kind.driver), name_);
    QString options = connectOptions(settings_.type, settings_.timeoutSeconds);
    QString name = settings_.database;
    if (settings_.type == DatabaseType::Sqlite) std::tie(name, options) = sqliteNameAndOptions(name, options);
    db.setDatabaseName(name);
    // Only what is given: an empty user or password would stop the driver
    // from taking them from its own files.
    if (!settings_.host.isEmpty()) db.setHostName(settings_.host);
    if (settings_.port > 0) db.setPort(settings_.port);
    if (!settings_.user.isEmpty()) db.setUserName(settings_.user);
    if (password && !password->isEmpty()) db.setPassword(*password);
    db.setConnectOptions(options);
    const bool opened = db.open();
    db.setPassword(QString());
    if (!opened)
        throw label::LabelError(databaseFailure(QStringLiteral("无法连接数据库 %1。").arg(databaseAddress(settings_)),
                                         db.lastError().text()));
}

void DatabaseSession::beginReadOnly() const {
    switch (settings_.type) {
        case DatabaseType::PostgreSql: run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")); break;
        case DatabaseType::MySql:
            run(QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
            run(QStringLiteral("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY"));
            break;
        case DatabaseType::Sqlite: run(QStringLiteral("BEGIN")); break;
        case DatabaseType::Odbc: database().transaction(); break;  // where the driver has transactions
    }
}

std::unique_ptr<QueryRows> DatabaseSession::rows() const {
    const QSqlDatabase db = database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (settings_.type != DatabaseType::PostgreSql) return std::make_unique<SqlQueryRows>(db, settings_.type != DatabaseType::MySql);
    // Never Qt's own queries: they would send the statement inside a simple query.
    // Qt names the handle's type by the struct behind libpq's PGconn.
    const bool libpqConnection = qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0;
    if (!libpqConnection || !*static_cast<PGconn* const*>(handle.constData()))
        throw label::LabelError(QStringLiteral("PostgreSQL 的驱动没有给出它的连接（%1），无法读取。").arg(QLatin1String(handle.typeName())));
    return std::make_unique<PostgresRows>(*static_cast<PGconn* const*>(handle.constData()));
}

void DatabaseSession::run(const QString& statement) const {
    QSqlQuery query(database());
    if (!query.exec(statement))
        throw label::LabelError(databaseFailure(QStringLiteral("数据库不接受只读的连接设置。"), query.lastError().text()));
}

// SQLite has no statement timeout: a handler it calls every so many steps
// ends the statement ("interrupted") once the time is up.
void DatabaseSession::limitSqliteTime(int seconds) const {
    const QSqlDatabase db = database();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection) return;
    if (seconds <= 0) {
        sqlite3_progress_handler(connection, 0, nullptr, nullptr);
        return;
    }
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    constexpr int kStepsBetweenLooks = 100000;
    sqlite3_progress_handler(
        connection, kStepsBetweenLooks,
        [](void* deadline) {
            return std::chrono::steady_clock::now() > *static_cast<std::chrono::steady_clock::time_point*>(deadline) ? 1
                                                                                                                  : 0;
        },
        &deadline_);
}

void DatabaseSession::limitStatementTime(int seconds) const {
    if (settings_.type == DatabaseType::Sqlite) return limitSqliteTime(seconds);
    if (settings_.type != DatabaseType::PostgreSql) return;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT set_config('statement_timeout', ?, false)"));
    query.addBindValue(QString::number(seconds * 1000));
    if (!query.exec())
        throw label::LabelError(databaseFailure(QStringLiteral("数据库不接受等待时间的设置。"), query.lastError().text()));
}

}  // namespace tervona::batch::database
