#pragma once

#include <string>

#include "batch/workbook/format_code.h"

namespace tervona::batch::workbook {

// The text of a date-time serial through a date or time section. In the
// 1900 system serial 1 is 1900-01-01 and serial 60 the 29 February 1900
// that spreadsheets keep for compatibility; in the 1904 system serial 0 is
// 1904-01-01. Returns nothing for a serial outside years 1900/1904 to 9999.
bool renderDateSection(const FormatSection& section, double serial, bool date1904, std::string& text);

}  // namespace tervona::batch::workbook
