/*
 * Reads one statement's rows through libpq in single-row mode. start() sends the statement and
 * reads the first result ahead, so the column names are known before any row is handed out. next()
 * returns that first result, then pulls further ones until takeResult() reaches the end, drains
 * the connection and clears sent_. finish() drains whatever is left, so each new start() and the
 * destructor leave the connection able to take another statement.
 */
#include "batch/database/postgres_rows.h"

namespace tervona::batch::database {

PostgresRows::~PostgresRows() { finish(); }

bool PostgresRows::start(const QString& statement) {
    finish();
    error_.clear();
    const QByteArray text = statement.toUtf8();
    if (!PQsendQueryParams(connection_, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        error_ = QString::fromUtf8(PQerrorMessage(connection_));
        return false;
    }
    sent_ = true;
    // libpq requires single-row mode to be set right after sending and before any result is read.
    PQsetSingleRowMode(connection_);
    // The first row, or the end of the rows: either names the columns.
    takeResult();
    ahead_ = true;
    // A statement with no rows still succeeds: its end result PGRES_TUPLES_OK carries the column
    // names, and the first next() then returns false.
    return error_.isEmpty();
}

bool PostgresRows::next() {
    if (ahead_)
        ahead_ = false;
    else if (sent_)
        takeResult();
    else
        return false;
    return result_ && PQresultStatus(result_) == PGRES_SINGLE_TUPLE;
}

void PostgresRows::takeResult() {
    if (result_) PQclear(result_);
    result_ = PQgetResult(connection_);
    const ExecStatusType status = result_ ? PQresultStatus(result_) : PGRES_FATAL_ERROR;
    if (status == PGRES_SINGLE_TUPLE) return;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        error_ = QString::fromUtf8(result_ ? PQresultErrorMessage(result_) : PQerrorMessage(connection_));
        // When a result's own message is blank, the connection's message is used instead.
        if (error_.trimmed().isEmpty()) error_ = QString::fromUtf8(PQerrorMessage(connection_));
    }
    // The end of the rows: the connection is free again once its last result is read.
    while (PGresult* rest = PQgetResult(connection_)) PQclear(rest);
    sent_ = false;
}

QStringList PostgresRows::columnNames() const {
    QStringList names;
    for (int column = 0; result_ && column < PQnfields(result_); ++column)
        names << QString::fromUtf8(PQfname(result_, column));
    return names;
}

bool PostgresRows::onCell(int column) const {
    // Only a single-row result has a row at index 0. The end result has none, so its cells read as
    // empty with length 0.
    return result_ && PQntuples(result_) > 0 && column >= 0 && column < PQnfields(result_);
}

qsizetype PostgresRows::cellLength(int column) const { return onCell(column) ? PQgetlength(result_, 0, column) : 0; }

QString PostgresRows::cell(int column) const {
    if (!onCell(column) || PQgetisnull(result_, 0, column)) return {};
    return QString::fromUtf8(PQgetvalue(result_, 0, column), PQgetlength(result_, 0, column));
}

void PostgresRows::finish() {
    if (result_) PQclear(result_);
    result_ = nullptr;
    if (sent_)
        while (PGresult* rest = PQgetResult(connection_)) PQclear(rest);
    sent_ = false;
    ahead_ = false;
}

}  // namespace tervona::batch::database
