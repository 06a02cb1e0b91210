#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/workbook/format_code.h"

namespace tervona::batch::workbook {

// A number format code read once and applied to many cells: the text a
// spreadsheet shows for a number or a text in a cell with this format.
// An empty code or "General" is the General format.
class NumberFormat {
public:
    explicit NumberFormat(std::string_view code = {});
    NumberFormat(const NumberFormat& other);
    NumberFormat& operator=(const NumberFormat& other);

    std::string Number(double value, bool date1904) const;
    // A text cell: the text through the format's text section (literals
    // around @), or the text itself when the format has none.
    std::string Text(std::string_view text) const;
    // Whether Text() shows a text other than as it is.
    bool ChangesText() const { return FTextSection != nullptr; }

private:
    const FormatSection& SectionFor(double value, bool& signShown) const;

    bool FGeneral;
    std::vector<FormatSection> FSections;
    const FormatSection* FTextSection = nullptr;  // the section with @, or the fourth
};

// The format code of a built-in number format id (0 to 58, as the Chinese
// edition of the spreadsheet shows them); General for ids it does not know.
std::string_view BuiltinFormatCode(unsigned id);

}  // namespace tervona::batch::workbook
