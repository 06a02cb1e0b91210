#pragma once

#include <optional>
#include <string_view>

namespace tervona::batch::workbook {

// The date-time serial of a date written as text in ISO 8601 form, as
// workbooks store a date cell of this kind: "2024-01-31",
// "2024-01-31T13:05:09" (seconds, their fraction and a final "Z" optional)
// or a time alone, "13:05:09". In the 1900 system serial 1 is 1900-01-01
// and the 29 February 1900 spreadsheets count comes before 1 March; in the
// 1904 system serial 0 is 1904-01-01. Nothing for any other text, or a
// date outside years 1900/1904 to 9999 or that the calendar lacks.
std::optional<double> isoDateSerial(std::string_view text, bool date1904);

}  // namespace tervona::batch::workbook
