/*
 * Decides whether the operator's query may run. It tokenizes the text for the dialect and drops
 * one trailing semicolon. The first token must be SELECT or WITH, and any other semicolon or
 * writing word among the word tokens is refused. An accepted statement comes back cut at its last
 * token, and a refusal carries the reason to show.
 */
#include "batch/database/read_only_statement.h"

#include <QStringList>

#include "batch/database/sql_tokens.h"

namespace tervona::batch::database {
namespace {

using Kind = SqlToken::Kind;

// Words that make a SELECT write: statements PostgreSQL runs inside WITH,
// and SELECT ... INTO a table, a file or a variable.
const QStringList kWritingWords = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                   QStringLiteral("MERGE"), QStringLiteral("INTO")};

StatementCheck refused(const QString& reason) { return {{}, reason}; }

QString wordAt(const QString& sql, const SqlToken& token) {
    // Words are compared in upper case, so "select" and "Into" match as well.
    return sql.mid(token.begin, token.end - token.begin).toUpper();
}

}  // namespace

StatementCheck checkReadOnlyStatement(const QString& sql, SqlDialect dialect) {
    std::vector<SqlToken> tokens;
    try {
        tokens = sqlTokens(sql, dialect);
    } catch (const SqlTokenError& error) {
        return refused(error.reason());
    }
    if (!tokens.empty() && tokens.back().kind == Kind::Semicolon) tokens.pop_back();
    if (tokens.empty()) return refused(QStringLiteral("请填写查询（一条 SELECT 语句）。"));
    const QString first = wordAt(sql, tokens.front());
    if (tokens.front().kind != Kind::Word || (first != QLatin1String("SELECT") && first != QLatin1String("WITH")))
        return refused(QStringLiteral("只能使用一条 SELECT 查询（或 WITH ... SELECT），不能修改数据库。"));
    for (const SqlToken& token : tokens) {
        if (token.kind == Kind::Semicolon)
            return refused(QStringLiteral("查询中有分号“;”：只能使用一条 SELECT 查询，分号后不能再有语句。"));
        if (token.kind != Kind::Word) continue;
        const QString word = wordAt(sql, token);
        if (kWritingWords.contains(word))
            return refused(QStringLiteral("查询中有“%1”：只能读取数据库，不能修改它。").arg(word));
    }
    // Whatever follows the last kept token is dropped: "SELECT 1;" returns "SELECT 1".
    return {sql.left(tokens.back().end), {}};
}

}  // namespace tervona::batch::database
