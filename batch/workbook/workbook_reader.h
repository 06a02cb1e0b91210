#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "batch/workbook/sheet_cells.h"

namespace tervona::batch::workbook {

struct ReadOptions {
    // Cells right of this column are skipped while reading (a batch needs 3).
    std::uint32_t columns = 3;
    // The legacy code page of a csv file that is neither marked nor UTF-8.
    std::string legacyCodePage = "GBK";
};

// The cells of the sheet a spreadsheet application shows when it opens the
// file, as it would display them. The format is told by the file's
// contents (zip: xlsx or ods; compound document: xls), a csv by its name.
// Throws WorkbookError with a reason for the operator when the file cannot
// be read as a workbook.
SheetCells ReadActiveSheet(const std::filesystem::path& path, const ReadOptions& options = {});

}  // namespace tervona::batch::workbook
