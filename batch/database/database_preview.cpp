/*
 * Previews the operator's query: it is checked as read-only, run in a read-only session under the
 * configured timeout, and its rows are read as text until the limit or the end.
 */
#include "batch/database/database_preview.h"

#include "label/label_error.h"
#include "batch/database/database_session.h"
#include "batch/database/read_only_statement.h"

namespace tervona::batch::database {
namespace {

// ODBC's server may have no LIMIT (SQL Server has TOP): its query runs as written.
QString limited(const QString& statement, SqlDialect dialect, int limit) {
    if (dialect == SqlDialect::Unknown) return statement;
    // With limit 20 the statement is wrapped as SELECT * FROM (\n…\n) AS t LIMIT 20; the line
    // breaks stop a trailing -- comment from swallowing the parenthesis.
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
    std::unique_ptr<QueryRows> rows = session.rows();
    if (!rows->start(limited(check.statement, dialect, limit)))
        throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows->error()));
    preview.columns = rows->columnNames();
    // The count also caps ODBC queries, which run unwrapped.
    while (int(preview.rows.size()) < limit && rows->next()) {
        QStringList cells;
        for (int column = 0; column < preview.columns.size(); ++column) cells << rows->cell(column);
        preview.rows.push_back(cells);
    }
    // A failed read also ends the loop, so the error text is checked.
    if (!rows->error().isEmpty())
        throw label::LabelError(databaseFailure(QStringLiteral("查询无法执行。"), rows->error()));
    return preview;
}

}  // namespace tervona::batch::database
