#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>
#include <vector>

#include "batch/database/sql_dialect.h"

namespace tervona::batch::database {

// One piece of a statement as the server sees it; comments and blanks are
// not pieces.
struct SqlToken {
    enum class Kind { Word, Quoted, Symbol, Semicolon };
    Kind kind = Kind::Symbol;
    qsizetype begin = 0;  // in the statement's text
    qsizetype end = 0;    // one past the last character
};

// A statement the tokenizer cannot read with certainty: an unended quote or
// comment, or a form that servers read differently. reason() is for the operator.
class SqlTokenError : public std::runtime_error {
public:
    explicit SqlTokenError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// The pieces of `sql` as `dialect` reads them. Throws SqlTokenError.
std::vector<SqlToken> sqlTokens(QStringView sql, SqlDialect dialect);

}  // namespace tervona::batch::database
