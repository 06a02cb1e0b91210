/*
 * Parses a spreadsheet number format code into sections of tokens. parseFormatCode splits at each
 * ";" it meets between tokens and hands the rest to readToken. readToken consumes one token,
 * appending to the current section and merging adjacent literal text, and sets isDate and isText
 * as it goes. Brackets go to readBracket, which keeps elapsed-time parts, currency symbols and
 * conditions and drops everything else. Once all sections are read, markMinutes turns the m runs
 * that sit beside hours or seconds into minutes.
 */
#include "batch/workbook/format_code.h"

#include <cctype>
#include <cstdlib>

namespace tervona::batch::workbook {
namespace {

char lowerCase(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
    // Callers pass at no greater than text.size(), so the subtraction cannot wrap.
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (lowerCase(text[at + i]) != lowerCase(word[i])) return false;
    return true;
}

// Merging keeps one Literal per run, so a quoted " kg" followed by an escaped "!" becomes the
// single literal " kg!".
void addLiteral(FormatSection& section, std::string_view text) {
    if (!section.tokens.empty() && section.tokens.back().kind == TokenKind::Literal)
        section.tokens.back().text += text;
    else
        section.tokens.push_back({TokenKind::Literal, std::string(text)});
}

// [h] [mm] [ss], [$symbol-locale], [<100], or a colour / locale tag to skip.
void readBracket(std::string_view inner, FormatSection& section) {
    if (inner.empty()) return;
    const char first = lowerCase(inner[0]);
    // The first test ignores case, but find_first_not_of compares exact bytes. The whole run must
    // repeat the first character, and its letters are kept so their count sets the padding width.
    if ((first == 'h' || first == 'm' || first == 's') && inner.find_first_not_of(inner[0]) == std::string_view::npos) {
        const TokenKind kind = first == 'h' ? TokenKind::ElapsedHours
                             : first == 'm' ? TokenKind::ElapsedMinutes : TokenKind::ElapsedSeconds;
        section.tokens.push_back({kind, std::string(inner)});
        section.isDate = true;
    } else if (inner[0] == '$') {
        // Keeps the symbol between "$" and the first "-". With no "-", everything after "$" is
        // kept.
        addLiteral(section, inner.substr(1, inner.find('-') == std::string_view::npos
                                                ? std::string_view::npos : inner.find('-') - 1));
    } else if (inner[0] == '<' || inner[0] == '>' || inner[0] == '=') {
        // The operator is the leading run of <, > and = characters, and strtod reads the rest.
        // "[>=100]" gives ">=" and 100, while a bracket holding only operators is ignored.
        const std::size_t opLength = inner.find_first_not_of("<>=");
        if (opLength == std::string_view::npos) return;
        const std::string operand(inner.substr(opLength));
        section.condition = SectionCondition{std::string(inner.substr(0, opLength)), std::strtod(operand.c_str(), nullptr)};
    }
}

// Called only for y, m, d, h and s, so the default stands for s.
TokenKind datePartKind(char c) {
    switch (lowerCase(c)) {
        case 'y': return TokenKind::Year;
        case 'm': return TokenKind::Month;
        case 'd': return TokenKind::Day;
        case 'h': return TokenKind::Hour;
        default: return TokenKind::Second;
    }
}

// Where the character at `at` ends: a multi-byte UTF-8 character is one character.
std::size_t afterCharacter(std::string_view code, std::size_t at) {
    // Continuation bytes have the form 10xxxxxx, so "€", which is three bytes, counts as one
    // character.
    std::size_t end = at + 1;
    while (end < code.size() && (static_cast<unsigned char>(code[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// Reads one token at `at` and returns the position after it.
std::size_t readToken(std::string_view code, std::size_t at, FormatSection& section) {
    const char c = code[at];
    if (c == '"') {
        // A quote with no closing quote takes the rest of the code. The position returned is then
        // one past the end, which ends the parse loop.
        const std::size_t close = code.find('"', at + 1);
        const std::size_t end = close == std::string_view::npos ? code.size() : close;
        addLiteral(section, code.substr(at + 1, end - at - 1));
        return end + 1;
    }
    // An escaped character, a blank as wide as the next character, a fill
    // character (no fixed width here): each takes one character, however
    // many bytes it has ("_€").
    if (c == '\\' || c == '_' || c == '*') {
        // A backslash, underscore or asterisk at the very end takes nothing after it. The asterisk
        // and its fill character add no token.
        const std::size_t end = at + 1 < code.size() ? afterCharacter(code, at + 1) : at + 1;
        if (c == '\\') addLiteral(section, code.substr(at + 1, end - at - 1));
        if (c == '_') addLiteral(section, " ");
        return end;
    }
    if (c == '[') {
        const std::size_t close = code.find(']', at);
        const std::size_t end = close == std::string_view::npos ? code.size() : close;
        readBracket(code.substr(at + 1, end - at - 1), section);
        return end + 1;
    }
    // Words are matched before single letters, so the m of "am/pm" is never read as a month. The
    // text keeps the marker as written, and its case decides how it is rendered.
    if (startsWithNoCase(code, at, "general")) { section.tokens.push_back({TokenKind::General, {}}); return at + 7; }
    if (startsWithNoCase(code, at, "am/pm")) { section.tokens.push_back({TokenKind::AmPm, std::string(code.substr(at, 5))}); section.isDate = true; return at + 5; }
    if (code.substr(at).starts_with("上午/下午")) { section.tokens.push_back({TokenKind::AmPm, "上午/下午"}); section.isDate = true; return at + std::string_view("上午/下午").size(); }
    if (startsWithNoCase(code, at, "a/p")) { section.tokens.push_back({TokenKind::AmPm, std::string(code.substr(at, 3))}); section.isDate = true; return at + 3; }
    const char lower = lowerCase(c);
    // A run of one letter in any case forms one part: "yyyy" is a Year and "mm" a Month until
    // markMinutes looks at it.
    if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
        std::size_t end = at;
        while (end < code.size() && lowerCase(code[end]) == lower) ++end;
        section.tokens.push_back({datePartKind(c), std::string(code.substr(at, end - at))});
        section.isDate = true;
        return end;
    }
    // Only an e or E followed by a sign is an exponent. A bare e falls through to a literal.
    if ((lower == 'e') && at + 1 < code.size() && (code[at + 1] == '+' || code[at + 1] == '-')) {
        section.tokens.push_back({TokenKind::Exponent, std::string(1, code[at + 1])});
        return at + 2;
    }
    switch (c) {
        case '0': section.tokens.push_back({TokenKind::Zero, {}}); break;
        case '#': section.tokens.push_back({TokenKind::Hash, {}}); break;
        case '?': section.tokens.push_back({TokenKind::Question, {}}); break;
        case '.': section.tokens.push_back({TokenKind::Point, {}}); break;
        case ',': section.tokens.push_back({TokenKind::Comma, {}}); break;
        case '%': section.tokens.push_back({TokenKind::Percent, {}}); break;
        case '/': section.tokens.push_back({TokenKind::Slash, {}}); break;
        case '@': section.tokens.push_back({TokenKind::At, {}}); section.isText = true; break;
        default: {
            // Keep a multi-byte UTF-8 character whole.
            const std::size_t end = afterCharacter(code, at);
            addLiteral(section, code.substr(at, end - at));
            return end;
        }
    }
    return at + 1;
}

// m is minutes when the nearest date part before it is an hour, or the
// nearest after it is a second.
void markMinutes(FormatSection& section) {
    auto& tokens = section.tokens;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Month) continue;
        bool minute = false;
        // Walks backwards from the token just before i; j-- > 0 stops after index 0 without the
        // unsigned index wrapping.
        for (std::size_t j = i; j-- > 0;) {
            const TokenKind k = tokens[j].kind;
            if (k == TokenKind::Hour || k == TokenKind::ElapsedHours) { minute = true; break; }
            // This relies on enum order: every kind from Year onward is a date part. The nearest
            // date part other than AM/PM ends the search, while literals and digits are passed
            // over. In "yyyy-mm-dd hh:mm" the first mm meets Year and Day and stays a month, while
            // the second finds Hour.
            if (k >= TokenKind::Year && k != TokenKind::AmPm) break;
        }
        for (std::size_t j = i + 1; j < tokens.size() && !minute; ++j) {
            const TokenKind k = tokens[j].kind;
            if (k == TokenKind::Second || k == TokenKind::ElapsedSeconds) minute = true;
            if (k >= TokenKind::Year && k != TokenKind::AmPm) break;
        }
        // Runs of three or more letters stay months even next to an hour: "h mmm" shows a month
        // name.
        if (minute && tokens[i].text.size() <= 2) tokens[i].kind = TokenKind::Minute;
    }
}

}  // namespace

// Any other operator string, "=" included, tests for equality.
bool SectionCondition::holds(double value) const {
    if (op == "<") return value < operand;
    if (op == "<=") return value <= operand;
    if (op == ">") return value > operand;
    if (op == ">=") return value >= operand;
    if (op == "<>") return value != operand;
    return value == operand;
}

std::vector<FormatSection> parseFormatCode(std::string_view code) {
    // Starting with one empty section means an empty code gives one empty section. A trailing ";"
    // adds another, so "0;-0;" gives three sections.
    std::vector<FormatSection> sections(1);
    std::size_t at = 0;
    while (at < code.size()) {
        if (code[at] == ';') {
            sections.emplace_back();
            ++at;
            continue;
        }
        at = readToken(code, at, sections.back());
    }
    // This runs per section, so the search for hours and seconds never crosses a ";".
    for (FormatSection& section : sections) markMinutes(section);
    return sections;
}

}  // namespace tervona::batch::workbook
