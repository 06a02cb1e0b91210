#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

#include "batch/database/query_rows.h"

namespace tervona::batch::database {

// Rows through a Qt SQL driver, forward only. `prepared`: the statement is
// prepared and then run (SQLite, ODBC: one statement only), else sent as
// it is (MySQL: Qt's prepared results are held whole in memory, and its
// plain query takes one statement, as the driver is opened without
// CLIENT_MULTI_STATEMENTS).
class SqlQueryRows : public QueryRows {
public:
    SqlQueryRows(QSqlDatabase database, bool prepared) : database_(std::move(database)), prepared_(prepared) {}

    bool start(const QString& statement) override;
    bool next() override { return query_ && query_->next(); }
    QStringList columnNames() const override;
    qsizetype cellLength(int column) const override;
    QString cell(int column) const override;
    QString error() const override;

private:
    QSqlDatabase database_;
    bool prepared_;
    std::unique_ptr<QSqlQuery> query_;
};

}  // namespace tervona::batch::database
