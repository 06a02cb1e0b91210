#pragma once

#include <string>

#include "batch/workbook/format_code.h"

namespace tervona::batch::workbook {

// The text of a non-negative number through one number section (digits,
// decimals, thousands, scaling, percent, scientific, fractions, literals).
// The caller decides about the minus sign.
std::string renderNumberSection(const FormatSection& section, double value);

}  // namespace tervona::batch::workbook
