#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervona::batch::workbook {

// One piece of a number format section, as a spreadsheet reads it.
enum class TokenKind {
    Literal,      // text shown as it is (quoted, escaped, currency, plain)
    Zero,         // 0: digit or 0
    Hash,         // #: digit or nothing
    Question,     // ?: digit or blank
    Point,        // decimal point
    Comma,        // thousands separator or scaling by 1000
    Percent,      // shown and multiplies by 100
    Exponent,     // E+ or E-; text holds the sign
    Slash,        // fraction bar
    At,           // the cell's text
    General,      // the General format inside a section
    Year, Month, Day, Hour, Minute, Second, AmPm,
    ElapsedHours, ElapsedMinutes, ElapsedSeconds,
};

struct FormatToken {
    TokenKind kind;
    std::string text;  // literal text, or the letters of a date part / AM/PM marker
};

struct SectionCondition {
    std::string op;  // <, <=, >, >=, =, <>
    double operand = 0;
    bool holds(double value) const;
};

struct FormatSection {
    std::vector<FormatToken> tokens;
    std::optional<SectionCondition> condition;
    bool isDate = false;  // has a date or time part
    bool isText = false;  // has @
};

// The sections of a format code, separated by ";" outside quotes and escapes.
// Months and minutes are told apart here (m after h or before s is minutes).
std::vector<FormatSection> parseFormatCode(std::string_view code);

}  // namespace tervona::batch::workbook
