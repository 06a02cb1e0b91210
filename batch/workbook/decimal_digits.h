#pragma once

#include <string>

namespace tervona::batch::workbook {

// The decimal digits of |value| as a spreadsheet shows them: first reduced to
// 15 significant digits (all a double holds), then rounded half away from
// zero to `decimals` fraction digits, so 2.675 with two decimals is 2.68.
struct DecimalDigits {
    std::string integer;   // no leading zeros; empty for a value below 1
    std::string fraction;  // exactly `decimals` digits
};

DecimalDigits roundDecimal(double value, int decimals);

// The General format: up to 15 significant digits, no trailing zeros,
// scientific notation (1E+15, 1.5E-10) for very large and very small values.
std::string generalNumber(double value);

}  // namespace tervona::batch::workbook
