#include "batch/workbook/number_format.h"

#include <cmath>

#include "batch/workbook/date_section.h"
#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/number_section.h"

namespace tervona::batch::workbook {
namespace {

bool IsGeneral(std::string_view code) {
    if (code.size() != 7) return code.empty();
    const std::string_view word = "general";
    for (std::size_t i = 0; i < 7; ++i)
        if ((code[i] | 0x20) != word[i]) return false;
    return true;
}

bool ShowsDigits(const std::string& text) {
    return text.find_first_of("123456789") != std::string::npos;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view code) : FGeneral(IsGeneral(code)) {
    if (FGeneral) return;
    FSections = ParseFormatCode(code);
    FTextSection = FSections.size() >= 4 ? &FSections[3] : nullptr;
    for (const FormatSection& section : FSections)
        if (!FTextSection && section.isText) FTextSection = &section;
}

NumberFormat::NumberFormat(const NumberFormat& other) : NumberFormat() { *this = other; }

NumberFormat& NumberFormat::operator=(const NumberFormat& other) {
    FGeneral = other.FGeneral;
    FSections = other.FSections;
    FTextSection = other.FTextSection ? &FSections[std::size_t(other.FTextSection - other.FSections.data())] : nullptr;
    return *this;
}

// Positive, negative and zero sections; or the sections' own conditions.
// signShown tells whether the minus sign is the format's business (a
// negative section) or the caller's.
const FormatSection& NumberFormat::SectionFor(double value, bool& signShown) const {
    std::vector<const FormatSection*> numeric;
    for (const FormatSection& section : FSections)
        if (!section.isText || numeric.empty()) numeric.push_back(&section);
    if (numeric.size() > 3) numeric.resize(3);
    if (numeric[0]->condition) {
        signShown = true;
        if (numeric[0]->condition->Holds(value)) return *numeric[0];
        if (numeric.size() > 1 && numeric[1]->condition && numeric[1]->condition->Holds(value)) return *numeric[1];
        if (numeric.size() > 2) return *numeric[2];
        return numeric.size() > 1 && !numeric[1]->condition ? *numeric[1] : *numeric[0];
    }
    signShown = numeric.size() == 1 || value >= 0;
    if (value < 0 && numeric.size() >= 2) return *numeric[1];
    if (value == 0 && numeric.size() >= 3) return *numeric[2];
    return *numeric[0];
}

std::string NumberFormat::Number(double value, bool date1904) const {
    if (FGeneral) return GeneralNumber(value);
    bool signShown = true;
    const FormatSection& section = SectionFor(value, signShown);
    if (section.tokens.empty()) return {};
    if (section.isText) return GeneralNumber(value);  // "@" shows a number as it is
    if (section.isDate) {
        std::string text;
        if (RenderDateSection(section, value, date1904, text)) return text;
        return GeneralNumber(value);
    }
    const std::string text = RenderNumberSection(section, std::fabs(value));
    return value < 0 && signShown && ShowsDigits(text) ? "-" + text : text;
}

std::string NumberFormat::Text(std::string_view text) const {
    if (!FTextSection) return std::string(text);
    std::string shown;
    for (const FormatToken& token : FTextSection->tokens) {
        if (token.kind == TokenKind::At) shown += text;
        else if (token.kind == TokenKind::Literal) shown += token.text;
    }
    return shown;
}

}  // namespace tervona::batch::workbook
