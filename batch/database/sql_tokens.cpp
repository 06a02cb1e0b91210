#include "batch/database/sql_tokens.h"

namespace tervona::batch::database {
namespace {

using Kind = SqlToken::Kind;

// The servers read digits, letters and blanks as ASCII only: every other
// character (a full-width digit or blank, a no-break space, a line separator)
// is a letter of a name to them, never a digit or a blank.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); }

bool isAsciiControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

bool isWordCharacter(QChar c) {
    return c == QLatin1Char('_') || c == QLatin1Char('$') || isAsciiLetter(c) || isAsciiDigit(c) || c.unicode() > 0x7f;
}

// Reads a statement from left to right. Every place where two servers would
// read the text apart (so that a quote or a comment could hide a second
// statement from this check but not from the server) is refused.
class Tokenizer {
public:
    Tokenizer(QStringView sql, SqlDialect dialect) : sql_(sql), dialect_(dialect) {}

    std::vector<SqlToken> tokens() {
        std::vector<SqlToken> tokens;
        while (pos_ < sql_.size()) {
            const qsizetype begin = pos_;
            const std::optional<Kind> kind = next();
            if (kind) tokens.push_back({*kind, begin, pos_});
        }
        return tokens;
    }

private:
    QChar at(qsizetype i) const { return i < sql_.size() ? sql_[i] : QChar(); }
    bool startsWith(const char* text) const { return sql_.sliced(pos_).startsWith(QLatin1String(text)); }

    [[noreturn]] static void refuse(const QString& reason) { throw SqlTokenError(reason); }

    // One token, or nothing for blanks and comments.
    std::optional<Kind> next() {
        const QChar c = sql_[pos_];
        if (isBlank(c)) return ++pos_, std::nullopt;
        if (startsWith("--")) return lineComment();
        if (c == QLatin1Char('#') && dialect_ != SqlDialect::PostgreSql && dialect_ != SqlDialect::Sqlite) {
            if (dialect_ == SqlDialect::Unknown)
                refuse(QStringLiteral("查询中有“#”：有的数据库把它当作注释的开始，为安全起见请去掉。"));
            return skipLine();
        }
        if (startsWith("/*")) return blockComment();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) return quoted(c, c);
        if (c == QLatin1Char('[') && (dialect_ == SqlDialect::Sqlite || dialect_ == SqlDialect::Unknown))
            return quoted(c, QLatin1Char(']'));
        if (c == QLatin1Char('$') && opensDollarQuote()) return dollarQuoted();
        if (c == QLatin1Char(';')) return ++pos_, Kind::Semicolon;
        if (isWordCharacter(c)) return word();
        ++pos_;
        return Kind::Symbol;
    }

    // A name, a keyword or a number. PostgreSQL ends a number or a parameter
    // ($1) before a "$" and may then open a quote there ("1$$"), where a name
    // goes on ("a$$"); which one a "$" after a digit belongs to differs
    // between its versions, so a "$" inside a word is refused there.
    Kind word() {
        const qsizetype begin = pos_;
        while (pos_ < sql_.size() && isWordCharacter(sql_[pos_])) {
            if (sql_[pos_] == QLatin1Char('$') && pos_ > begin && readsDollarQuotes())
                refuse(QStringLiteral("查询的名称或数字中有“$”：PostgreSQL 可能把它当作引号的开始，请改写。"));
            ++pos_;
        }
        return Kind::Word;
    }

    bool readsDollarQuotes() const { return dialect_ == SqlDialect::PostgreSql || dialect_ == SqlDialect::Unknown; }

    std::optional<Kind> skipLine() {
        while (pos_ < sql_.size() && sql_[pos_] != QLatin1Char('\n') && sql_[pos_] != QLatin1Char('\r')) ++pos_;
        return std::nullopt;
    }

    // MySQL reads "--" as a comment only before a blank; "--1" is minus minus one.
    std::optional<Kind> lineComment() {
        const QChar after = at(pos_ + 2);
        const bool blankAfter = after.isNull() || isBlank(after) || isAsciiControl(after);
        if (blankAfter || dialect_ == SqlDialect::PostgreSql || dialect_ == SqlDialect::Sqlite) return skipLine();
        if (dialect_ == SqlDialect::Unknown)
            refuse(QStringLiteral("查询中的“--”后面没有空格：有的数据库把它当作注释，有的不是，请在 -- 后加一个空格。"));
        pos_ += 1;
        return Kind::Symbol;
    }

    // PostgreSQL nests block comments, MySQL and SQLite do not, and MySQL runs
    // the text of "/*! ... */" as part of the statement.
    std::optional<Kind> blockComment() {
        if (startsWith("/*!") || startsWith("/*M!"))
            refuse(QStringLiteral("查询中有“/*!”注释：MySQL 会执行其中的语句，不能使用。"));
        pos_ += 2;
        int depth = 1;
        while (pos_ < sql_.size()) {
            if (startsWith("*/")) {
                pos_ += 2;
                if (--depth == 0) return std::nullopt;
            } else if (startsWith("/*")) {
                if (dialect_ == SqlDialect::Unknown)
                    refuse(QStringLiteral("查询的注释里又有“/*”：不同数据库对它的理解不同，请改写注释。"));
                pos_ += 2;
                if (dialect_ == SqlDialect::PostgreSql) ++depth;
            } else {
                ++pos_;
            }
        }
        refuse(QStringLiteral("查询中的注释“/*”没有结束。"));
    }

    // A quoted text or name; a doubled closing quote stands for itself.
    // Outside SQLite a backslash may or may not escape the next character
    // (MySQL's modes, PostgreSQL's settings), so it is refused.
    std::optional<Kind> quoted(QChar open, QChar close) {
        ++pos_;
        while (pos_ < sql_.size()) {
            const QChar c = sql_[pos_];
            if (c == QLatin1Char('\\') && dialect_ != SqlDialect::Sqlite)
                refuse(QStringLiteral("查询的引号内有反斜杠“\\”：不同数据库对它的理解不同，为安全起见不能使用。"));
            if (open == QLatin1Char('[') && dialect_ == SqlDialect::Unknown &&
                QStringLiteral("'\"`;[").contains(c))
                refuse(QStringLiteral("查询的方括号内有引号或分号：不同数据库对它的理解不同，请改写。"));
            ++pos_;
            if (c != close) continue;
            if (close != QLatin1Char(']') && at(pos_) == close) {
                ++pos_;
                continue;
            }
            return Kind::Quoted;
        }
        refuse(QStringLiteral("查询中的引号 %1 没有结束。").arg(open));
    }

    // "$$" or "$tag$" where a token begins: PostgreSQL's quoted text.
    qsizetype dollarTagEnd() const {
        qsizetype i = pos_ + 1;
        if (isAsciiDigit(at(i))) return -1;  // $1 is a parameter
        while (i < sql_.size() && isWordCharacter(sql_[i]) && sql_[i] != QLatin1Char('$')) ++i;
        return at(i) == QLatin1Char('$') ? i + 1 : -1;
    }

    bool opensDollarQuote() const {
        if (!readsDollarQuotes()) return false;
        if (dollarTagEnd() < 0) return false;
        if (dialect_ == SqlDialect::Unknown)
            refuse(QStringLiteral("查询中有“$$”或“$标记$”：只有 PostgreSQL 把它当作引号，请改写。"));
        return true;
    }

    std::optional<Kind> dollarQuoted() {
        const qsizetype tagEnd = dollarTagEnd();
        const QStringView tag = sql_.sliced(pos_, tagEnd - pos_);
        const qsizetype close = sql_.indexOf(tag, tagEnd);
        if (close < 0) refuse(QStringLiteral("查询中的引号 %1 没有结束。").arg(tag));
        pos_ = close + tag.size();
        return Kind::Quoted;
    }

    QStringView sql_;
    SqlDialect dialect_;
    qsizetype pos_ = 0;
};

}  // namespace

std::vector<SqlToken> sqlTokens(QStringView sql, SqlDialect dialect) { return Tokenizer(sql, dialect).tokens(); }

}  // namespace tervona::batch::database
