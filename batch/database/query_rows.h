#pragma once

#include <QString>
#include <QStringList>

namespace tervona::batch::database {

// The rows of one statement of the operator's, read one at a time, as each
// kind of database is best asked for them.
class QueryRows {
public:
    virtual ~QueryRows() = default;

    // Sends `statement` as one prepared statement where the driver allows
    // (the server then refuses a second one hidden in it); false when the
    // database refuses it, with the reason in error().
    virtual bool start(const QString& statement) = 0;
    // Moves to the next row; false at the end, or when reading failed (error()
    // then says why).
    virtual bool next() = 0;
    virtual QStringList columnNames() const = 0;
    // The length of a cell of the current row as it arrived, before it is
    // made into text: UTF-8 bytes or UTF-16 units, at least its characters.
    virtual qsizetype cellLength(int column) const = 0;
    // A cell of the current row as text; empty for NULL.
    virtual QString cell(int column) const = 0;
    // The database's message of the last failure; empty when nothing failed.
    virtual QString error() const = 0;
};

}  // namespace tervona::batch::database
