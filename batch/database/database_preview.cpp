#include "batch/database/database_preview.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "label/label_error.h"
#include "batch/database/database_session.h"
#include "batch/database/read_only_statement.h"

namespace tervona::batch::database {
namespace {

// ODBC's server may have no LIMIT (SQL Server has TOP): its query runs as written.
QString limited(const QString& statement, SqlDialect dialect, int limit) {
    if (dialect == SqlDialect::Unknown) return statement;
    return QStringLiteral("SELECT * FROM (\n%1\n) AS t LIMIT %2").arg(statement).arg(limit);
}

}  // namespace

DatabasePreview previewDatabase(const DatabaseSettings& settings, const std::optional<QString>& password, int limit) {
    const SqlDialect dialect = databaseKind(settings.type).dialect;
    const StatementCheck check = checkReadOnlyStatement(settings.query, dialect);
    if (!check.allowed()) throw label::LabelError(check.refusal);
    const DatabaseSession session(settings, password);
    session.limitStatementTime(settings.timeoutSeconds);
    DatabasePreview preview;
    {
        QSqlQuery rows(session.database());
        makeForwardOnly(rows);
        if (!rows.exec(limited(check.statement, dialect, limit)))
            throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows.lastError().text()));
        const QSqlRecord record = rows.record();
        for (int column = 0; column < record.count(); ++column) preview.columns << record.fieldName(column);
        while (int(preview.rows.size()) < limit && rows.next()) {
            QStringList cells;
            for (int column = 0; column < record.count(); ++column) cells << cellText(rows, column);
            preview.rows.push_back(cells);
        }
        if (rows.lastError().isValid())
            throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows.lastError().text()));
    }
    return preview;
}

}  // namespace tervona::batch::database
