#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include "batch/database/database_settings.h"
#include "batch/database/query_rows.h"

namespace tervona::batch::database {

// One read-only connection to the database of `settings`, inside one
// read-only transaction, so that the count and the rows see the same data.
// Closed and forgotten when this object goes.
class DatabaseSession {
public:
    // `password` is used for this connection only and kept nowhere; without
    // one the driver looks for it where it always does (~/.pgpass, the ODBC
    // DSN; MySQL has none). Throws label::LabelError: the driver is not
    // installed (naming its package), the connection or the read-only
    // transaction cannot be had (with the database's own message).
    DatabaseSession(const DatabaseSettings& settings, const std::optional<QString>& password);
    ~DatabaseSession();
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
    const DatabaseSettings& settings() const { return settings_; }

    // Rows of the operator's statements on this connection; one at a time,
    // and gone before the session runs a statement of its own.
    std::unique_ptr<QueryRows> rows() const;
    // Runs one statement of ours (a setting, a transaction); throws LabelError.
    void run(const QString& statement) const;
    // How long a statement may take (PostgreSQL on the server, SQLite
    // here), 0 for no limit.
    void limitStatementTime(int seconds) const;

private:
    void open(const std::optional<QString>& password);
    void beginReadOnly() const;
    void limitSqliteTime(int seconds) const;

    DatabaseSettings settings_;
    QString name_;
    mutable std::chrono::steady_clock::time_point deadline_;  // of SQLite's statement
};

// The message for a database failure: what failed, then the database's own text.
QString databaseFailure(const QString& what, const QString& databaseText);

// Column `column` of the row `rows` stands on, as text; empty for NULL.
QString cellText(const QSqlQuery& rows, int column);

// A query whose rows are read one by one, without the whole result in memory
// (where the driver allows), decimals as the database writes them ("1.50").
void makeForwardOnly(QSqlQuery& rows);

}  // namespace tervona::batch::database
