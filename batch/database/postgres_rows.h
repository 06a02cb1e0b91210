#pragma once

#include <libpq-fe.h>

#include "batch/database/query_rows.h"

namespace tervona::batch::database {

// Rows from PostgreSQL through libpq on the connection Qt opened. The
// statement goes in the extended protocol (parse, bind, execute), where the
// server takes exactly one command: Qt's driver would send the text inside
// a simple query ("PREPARE ... AS text"), which runs every command it holds.
// Rows come one by one (single-row mode), so a result of any size holds one.
class PostgresRows : public QueryRows {
public:
    explicit PostgresRows(PGconn* connection) : connection_(connection) {}
    ~PostgresRows() override;
    PostgresRows(const PostgresRows&) = delete;
    PostgresRows& operator=(const PostgresRows&) = delete;

    bool start(const QString& statement) override;
    bool next() override;
    QStringList columnNames() const override;
    qsizetype cellLength(int column) const override;
    QString cell(int column) const override;
    QString error() const override { return error_; }

private:
    // Takes the next row off the connection, or reads the end of the rows
    // (or the failure) to the last result, which frees the connection.
    void takeResult();
    bool onCell(int column) const;
    // Reads what is left of the rows, so that the connection can take the
    // next statement.
    void finish();

    PGconn* connection_;
    PGresult* result_ = nullptr;  // the current row, or the end of the rows with their columns
    bool sent_ = false;           // results remain on the connection
    bool ahead_ = false;          // result_ was read by start(), not yet by next()
    QString error_;
};

}  // namespace tervona::batch::database
