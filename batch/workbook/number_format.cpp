/*
 * Turns a cell's number or text into the text its format code shows. The constructor decides once
 * whether the code is General; if it is not, the constructor parses the sections and picks the one
 * that shows text. For each value, number() picks a section by sign or by the sections' conditions
 * and hands it to the date, number or General renderer. It adds the minus sign itself only when
 * the chosen section leaves that to the caller.
 */
#include "batch/workbook/number_format.h"

#include <cmath>

#include "batch/workbook/date_section.h"
#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/number_section.h"

namespace tervona::batch::workbook {
namespace {

// OR-ing 0x20 into each character lowercases ASCII letters, so "General" and "GENERAL" both match.
bool isGeneral(std::string_view code) {
    if (code.size() != 7) return code.empty();
    const std::string_view word = "general";
    for (std::size_t i = 0; i < 7; ++i)
        if ((code[i] | 0x20) != word[i]) return false;
    return true;
}

bool showsDigits(const std::string& text) {
    return text.find_first_of("123456789") != std::string::npos;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view code) : general_(isGeneral(code)) {
    if (general_) return;
    sections_ = parseFormatCode(code);
    // With four or more sections the fourth is the text section, whatever it holds; otherwise it
    // is the first section marked as text.
    textSection_ = sections_.size() >= 4 ? &sections_[3] : nullptr;
    for (const FormatSection& section : sections_)
        if (!textSection_ && section.isText) textSection_ = &section;
}

NumberFormat::NumberFormat(const NumberFormat& other) : NumberFormat() { *this = other; }

NumberFormat& NumberFormat::operator=(const NumberFormat& other) {
    general_ = other.general_;
    sections_ = other.sections_;
    // textSection_ points into the source's vector, so it is rebuilt at the same index in this
    // copy: other's &sections_[3] becomes this object's &sections_[3].
    textSection_ = other.textSection_ ? &sections_[std::size_t(other.textSection_ - other.sections_.data())] : nullptr;
    return *this;
}

// Positive, negative and zero sections; or the sections' own conditions.
// signShown tells whether the minus sign is the format's business (a
// negative section) or the caller's.
const FormatSection& NumberFormat::sectionFor(double value, bool& signShown) const {
    // A text section is kept only in first place, so numeric[0] exists whenever there is any
    // section.
    std::vector<const FormatSection*> numeric;
    for (const FormatSection& section : sections_)
        if (!section.isText || numeric.empty()) numeric.push_back(&section);
    if (numeric.size() > 3) numeric.resize(3);
    if (numeric[0]->condition) {
        signShown = true;
        if (numeric[0]->condition->holds(value)) return *numeric[0];
        if (numeric.size() > 1 && numeric[1]->condition && numeric[1]->condition->holds(value)) return *numeric[1];
        if (numeric.size() > 2) return *numeric[2];
        return numeric.size() > 1 && !numeric[1]->condition ? *numeric[1] : *numeric[0];
    }
    // When signShown is true, number() adds the minus: with "0;(0)" and -5 the second section is
    // chosen, signShown is false and no minus is added.
    signShown = numeric.size() == 1 || value >= 0;
    if (value < 0 && numeric.size() >= 2) return *numeric[1];
    if (value == 0 && numeric.size() >= 3) return *numeric[2];
    return *numeric[0];
}

std::string NumberFormat::number(double value, bool date1904) const {
    if (general_) return generalNumber(value);
    bool signShown = true;
    const FormatSection& section = sectionFor(value, signShown);
    if (section.tokens.empty()) return {};
    if (section.isText) return generalNumber(value);  // "@" shows a number as it is
    if (section.isDate) {
        std::string text;
        if (renderDateSection(section, value, date1904, text)) return text;
        return generalNumber(value);
    }
    const std::string text = renderNumberSection(section, std::fabs(value));
    // The minus goes only where a digit 1 to 9 shows, so -0.04 through "0.0" is "0.0", not "-0.0".
    return value < 0 && signShown && showsDigits(text) ? "-" + text : text;
}

std::string NumberFormat::text(std::string_view text) const {
    if (!textSection_) return std::string(text);
    std::string shown;
    for (const FormatToken& token : textSection_->tokens) {
        if (token.kind == TokenKind::At) shown += text;
        else if (token.kind == TokenKind::Literal) shown += token.text;
    }
    return shown;
}

}  // namespace tervona::batch::workbook
