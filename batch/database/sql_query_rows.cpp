/*
 * Reads query results as forward-only rows. start() builds a fresh query on the held connection.
 * The readers below return an empty value, and next() returns false, until start() has made that
 * query.
 */
#include "batch/database/sql_query_rows.h"

#include <QSqlError>
#include <QSqlRecord>

#include "batch/database/database_session.h"

namespace tervona::batch::database {

// Each call replaces any earlier query. When prepared_, exec runs only if prepare succeeded, and a
// failure of either gives false.
bool SqlQueryRows::start(const QString& statement) {
    query_ = std::make_unique<QSqlQuery>(database_);
    makeForwardOnly(*query_);
    return prepared_ ? query_->prepare(statement) && query_->exec() : query_->exec(statement);
}

QStringList SqlQueryRows::columnNames() const {
    QStringList names;
    if (!query_) return names;
    const QSqlRecord record = query_->record();
    for (int column = 0; column < record.count(); ++column) names << record.fieldName(column);
    return names;
}

qsizetype SqlQueryRows::cellLength(int column) const {
    if (!query_) return 0;
    const QVariant value = query_->value(column);
    // A binary value is measured in bytes, and any other value in UTF-16 code units of its text
    // form.
    if (value.typeId() == QMetaType::QByteArray) return value.toByteArray().size();
    return value.toString().size();
}

QString SqlQueryRows::cell(int column) const { return query_ ? cellText(*query_, column) : QString(); }

QString SqlQueryRows::error() const {
    return query_ && query_->lastError().isValid() ? query_->lastError().text() : QString();
}

}  // namespace tervona::batch::database
