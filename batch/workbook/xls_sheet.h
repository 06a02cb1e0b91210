#pragma once

#include <cstdint>
#include <filesystem>

#include "batch/workbook/sheet_cells.h"

namespace tervona::batch::workbook {

// The active worksheet of an Excel 97-2003 workbook, columns 1 to `columns`,
// as the application shows it: read from the records of the workbook stream
// by this program, so that a damaged file is refused and never read out of
// bounds. A compound document holding an encrypted xlsx, or a workbook with a
// password, is reported as password-protected.
SheetCells ReadXls(const std::filesystem::path& path, std::uint32_t columns);

}  // namespace tervona::batch::workbook
