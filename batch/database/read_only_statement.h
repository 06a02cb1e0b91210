#pragma once

#include <QString>

#include "batch/database/sql_dialect.h"

namespace tervona::batch::database {

// What the check made of the operator's query.
struct StatementCheck {
    QString statement;  // the query as written, without a final ";" and what follows it
    QString refusal;    // why it is refused (for the operator), empty when it may run

    bool allowed() const { return refusal.isEmpty(); }
};

// A query may run only when it is one SELECT (or WITH ... SELECT) that
// writes nothing: one statement, beginning with SELECT or WITH, without
// INSERT, UPDATE, DELETE or MERGE (PostgreSQL runs them inside WITH) and
// without INTO (SELECT INTO makes a table or a file). Quotes and comments
// are read as `dialect` reads them, so that neither can hide a second
// statement. The check is the first guard; the read-only connection is the second.
StatementCheck checkReadOnlyStatement(const QString& sql, SqlDialect dialect);

}  // namespace tervona::batch::database
