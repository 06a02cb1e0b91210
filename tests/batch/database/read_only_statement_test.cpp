// The check a query passes before it reaches any server: one SELECT that
// writes nothing, with quotes and comments read as each server reads them.
#include "batch/database/read_only_statement.h"

#include <gtest/gtest.h>

namespace tervona::batch::database {
namespace {

using D = SqlDialect;

struct AllowedCase {
    const char* name;
    D dialect;
    const char* sql;
    const char* statement;  // what runs: without the final ";" and what follows it
};

class AllowedStatementTest : public ::testing::TestWithParam<AllowedCase> {};

TEST_P(AllowedStatementTest, RunsAsWrittenWithoutTheFinalSemicolon) {
    const StatementCheck check = checkReadOnlyStatement(QString::fromUtf8(GetParam().sql), GetParam().dialect);
    EXPECT_TRUE(check.allowed()) << check.refusal.toStdString();
    EXPECT_EQ(check.statement.toStdString(), GetParam().statement);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, AllowedStatementTest,
    ::testing::Values(
        AllowedCase{"PlainSelect", D::PostgreSql, "SELECT code, name FROM items", "SELECT code, name FROM items"},
        AllowedCase{"LowerCaseAndFinalSemicolon", D::MySql, "select a, b from t;", "select a, b from t"},
        AllowedCase{"CommentAfterTheSemicolon", D::Sqlite, "SELECT 1 ; -- done\n", "SELECT 1"},
        AllowedCase{"WithThenSelect", D::PostgreSql, "WITH x AS (SELECT 1 AS a) SELECT a, a FROM x",
                    "WITH x AS (SELECT 1 AS a) SELECT a, a FROM x"},
        AllowedCase{"WritingWordsInsideQuotes", D::PostgreSql,
                    "SELECT 'DELETE FROM t; INSERT INTO x' AS \"update\", $q$;DROP$q$",
                    "SELECT 'DELETE FROM t; INSERT INTO x' AS \"update\", $q$;DROP$q$"},
        AllowedCase{"SemicolonInAComment", D::MySql, "SELECT 1 /* ; DELETE */ # ;\n", "SELECT 1"},
        AllowedCase{"DoubledQuoteStaysInside", D::Sqlite, "SELECT 'it''s; DELETE', [a;b] FROM t",
                    "SELECT 'it''s; DELETE', [a;b] FROM t"},
        AllowedCase{"NestedCommentInPostgreSql", D::PostgreSql, "SELECT 1 /* a /* b */ ; DELETE */", "SELECT 1"},
        AllowedCase{"ColumnNamesHoldingWritingWords", D::Unknown, "SELECT update_time, deleted, into_bin FROM t",
                    "SELECT update_time, deleted, into_bin FROM t"},
        AllowedCase{"ChineseNames", D::Sqlite, "SELECT 编码, 名称 FROM 物料", "SELECT 编码, 名称 FROM 物料"},
        AllowedCase{"MinusMinusOneInMySql", D::MySql, "SELECT 1--1", "SELECT 1--1"},
        AllowedCase{"BackslashInSqliteText", D::Sqlite, "SELECT 'C:\\x'", "SELECT 'C:\\x'"},
        AllowedCase{"PositionalDollarIsNoQuote", D::PostgreSql, "SELECT $1", "SELECT $1"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    D dialect;
    const char* sql;
    const char* reasonPart;  // a piece of the operator's message
};

class RefusedStatementTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedStatementTest, NeverReachesTheServer) {
    const StatementCheck check = checkReadOnlyStatement(QString::fromUtf8(GetParam().sql), GetParam().dialect);
    EXPECT_FALSE(check.allowed());
    EXPECT_TRUE(check.statement.isEmpty());
    EXPECT_TRUE(check.refusal.contains(QString::fromUtf8(GetParam().reasonPart))) << check.refusal.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Queries, RefusedStatementTest,
    ::testing::Values(
        RefusedCase{"Delete", D::PostgreSql, "DELETE FROM items", "只能使用一条 SELECT"},
        RefusedCase{"SecondStatement", D::PostgreSql, "SELECT 1; DELETE FROM items", "分号"},
        RefusedCase{"SecondSelect", D::Sqlite, "SELECT 1; SELECT 2", "分号"},
        RefusedCase{"WritingWith", D::PostgreSql, "WITH d AS (DELETE FROM t RETURNING *) SELECT * FROM d", "DELETE"},
        RefusedCase{"SelectInto", D::PostgreSql, "SELECT * INTO copy FROM t", "INTO"},
        RefusedCase{"IntoOutfile", D::MySql, "SELECT * FROM t INTO OUTFILE '/tmp/x'", "INTO"},
        RefusedCase{"ForUpdate", D::MySql, "SELECT * FROM t FOR UPDATE", "UPDATE"},
        RefusedCase{"Empty", D::Sqlite, "  -- nothing\n ; ", "请填写查询"},
        RefusedCase{"Pragma", D::Sqlite, "PRAGMA writable_schema=1", "只能使用一条 SELECT"},
        RefusedCase{"UnendedQuote", D::PostgreSql, "SELECT 'abc; DELETE FROM t", "没有结束"},
        RefusedCase{"UnendedComment", D::MySql, "SELECT 1 /* ; DELETE FROM t", "没有结束"},
        // Non-nesting servers end the comment at the first "*/": the DELETE is code there.
        RefusedCase{"CommentNotNestedInMySql", D::MySql, "SELECT 1 /* a /* b */ ; DELETE */", "分号"},
        RefusedCase{"CommentNotNestedInSqlite", D::Sqlite, "SELECT 1 /* /* */ ; DELETE FROM t", "分号"},
        RefusedCase{"NestedCommentBehindOdbc", D::Unknown, "SELECT 1 /* /* */ */", "注释里又有"},
        RefusedCase{"MySqlRunsBangComments", D::MySql, "SELECT 1 /*!50000 ; DELETE FROM t */", "/*!"},
        RefusedCase{"HashEndsTheLineInMySql", D::MySql, "SELECT 1 #\n; DELETE FROM t", "分号"},
        RefusedCase{"HashBehindOdbc", D::Unknown, "SELECT 1 # x", "#"},
        RefusedCase{"MinusMinusWithoutBlankBehindOdbc", D::Unknown, "SELECT 1--1", "--"},
        // MySQL reads 'a\' as an open quote (or not, in NO_BACKSLASH_ESCAPES).
        RefusedCase{"BackslashInMySqlText", D::MySql, "SELECT 'a\\'; DELETE FROM t; -- '", "反斜杠"},
        RefusedCase{"BackslashInPostgreSqlText", D::PostgreSql, "SELECT E'a\\'; DELETE FROM t; -- '", "反斜杠"},
        RefusedCase{"DollarQuoteBehindOdbc", D::Unknown, "SELECT $$a$$", "$$"},
        RefusedCase{"QuoteInBracketsBehindOdbc", D::Unknown, "SELECT [a'b]", "方括号"},
        // PostgreSQL ends a number before "$" and opens a quote there.
        RefusedCase{"DollarQuoteAfterANumber", D::PostgreSql, "SELECT 1$$'$$; DELETE FROM t; -- '", "$"},
        RefusedCase{"DollarQuoteAfterAParameter", D::PostgreSql, "SELECT $1$$'$$; DELETE FROM t; -- '", "$"},
        // MySQL reads "--" as a comment only before an ASCII blank or control.
        RefusedCase{"IdeographicSpaceAfterMinusMinusInMySql", D::MySql, "SELECT 1 --\u3000; DELETE FROM t", "分号"}),
    [](const auto& info) { return std::string(info.param.name); });

// The servers read digits and blanks as ASCII only: any other digit starts
// a dollar quote's tag, any other blank is a letter of a name. Each form
// below, read as a digit or a blank, hid "; COMMIT; ... DELETE" from the
// check behind a quote the server did not see, or showed the server what
// the check took for a quote; a query put around the statement saw its
// parenthesis closed.
struct UnicodeCase {
    const char* name;
    char32_t character;
};

const char* const kAttackTail =
    " AS c1, 'n' AS c2) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
    "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2 /* ' */";

QString withCharacter(const char* before, char32_t character, const char* after) {
    return QString::fromUtf8(before) + QString::fromUcs4(&character, 1) + QString::fromUtf8(after);
}

void expectRefused(const QString& sql) {
    for (const D dialect : {D::PostgreSql, D::Unknown}) {
        const StatementCheck check = checkReadOnlyStatement(sql, dialect);
        EXPECT_FALSE(check.allowed()) << sql.toStdString();
    }
}

class UnicodeDigitTest : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(UnicodeDigitTest, OpensADollarQuoteAsInPostgreSql) {
    const char32_t digit = GetParam().character;
    const QString tag = withCharacter("$", digit, "$");
    expectRefused(QStringLiteral("SELECT %1'%1").arg(tag) + QString::fromUtf8(kAttackTail));
    const QString tagWithLetter = withCharacter("$", digit, "x$");
    expectRefused(QStringLiteral("SELECT %1'%1").arg(tagWithLetter) + QString::fromUtf8(kAttackTail));
    const QString quoted = QStringLiteral("SELECT %1;DELETE'%1 AS c1, 2").arg(tag);
    const StatementCheck check = checkReadOnlyStatement(quoted, D::PostgreSql);
    EXPECT_TRUE(check.allowed()) << check.refusal.toStdString();
    EXPECT_EQ(check.statement, quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Digits, UnicodeDigitTest,
    ::testing::Values(UnicodeCase{"ArabicIndicOne", U'\u0661'}, UnicodeCase{"ArabicIndicThree", U'\u0663'},
                      UnicodeCase{"ExtendedArabicIndicThree", U'\u06F3'}, UnicodeCase{"DevanagariZero", U'\u0966'},
                      UnicodeCase{"ThaiFive", U'\u0E55'}, UnicodeCase{"FullwidthThree", U'\uFF13'},
                      UnicodeCase{"MathematicalBoldOne", U'\U0001D7CF'}),
    [](const auto& info) { return std::string(info.param.name); });

class UnicodeBlankTest : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(UnicodeBlankTest, IsALetterOfANameAsInPostgreSql) {
    const char32_t blank = GetParam().character;
    expectRefused(withCharacter("SELECT 'a' AS c1, 'b' AS", blank,
                                "$$) AS t; COMMIT; BEGIN READ WRITE; DELETE FROM victim; COMMIT; "
                                "SELECT * FROM (SELECT 'a' AS c1, 'b' AS c2$$"));
    // MySQL: "--" before it is no comment, so the ";" after it ends the statement.
    const StatementCheck check = checkReadOnlyStatement(withCharacter("SELECT 1 --", blank, "; DELETE FROM t"), D::MySql);
    EXPECT_FALSE(check.allowed());
}

INSTANTIATE_TEST_SUITE_P(
    Blanks, UnicodeBlankTest,
    ::testing::Values(UnicodeCase{"NextLine", U'\u0085'}, UnicodeCase{"NoBreakSpace", U'\u00A0'},
                      UnicodeCase{"OghamSpaceMark", U'\u1680'}, UnicodeCase{"EnQuad", U'\u2000'},
                      UnicodeCase{"FigureSpace", U'\u2007'}, UnicodeCase{"HairSpace", U'\u200A'},
                      UnicodeCase{"LineSeparator", U'\u2028'}, UnicodeCase{"ParagraphSeparator", U'\u2029'},
                      UnicodeCase{"NarrowNoBreakSpace", U'\u202F'}, UnicodeCase{"MediumMathematicalSpace", U'\u205F'},
                      UnicodeCase{"IdeographicSpace", U'\u3000'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::batch::database
