#pragma once

#include <cstdint>
#include <filesystem>

#include "batch/workbook/sheet_cells.h"

namespace tervona::batch::workbook {

// The active worksheet of an Excel 97-2003 workbook, columns 1 to `columns`,
// read with FreeXL. FreeXL gives values, not formats: numbers show in the
// General format, dates and times as FreeXL writes them (2024-01-31,
// 2024-01-31 08:30:00, 08:30:00). What FreeXL does not give is read from the
// records here: which sheet was active, formula results, booleans, errors.
// A compound document holding an encrypted xlsx is reported as
// password-protected.
SheetCells ReadXls(const std::filesystem::path& path, std::uint32_t columns);

}  // namespace tervona::batch::workbook
