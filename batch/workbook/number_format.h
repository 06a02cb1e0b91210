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

    std::string number(double value, bool date1904) const;
    // A text cell: the text through the format's text section (literals
    // around @), or the text itself when the format has none.
    std::string text(std::string_view text) const;
    // Whether text() shows a text other than as it is.
    bool changesText() const { return textSection_ != nullptr; }

private:
    const FormatSection& sectionFor(double value, bool& signShown) const;

    bool general_;
    std::vector<FormatSection> sections_;
    const FormatSection* textSection_ = nullptr;  // the section with @, or the fourth
};

// The format code of a built-in number format id (0 to 58, as the Chinese
// edition of the spreadsheet shows them); General for ids it does not know.
std::string_view builtinFormatCode(unsigned id);

}  // namespace tervona::batch::workbook
