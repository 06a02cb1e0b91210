#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/workbook/sheet_cells.h"

namespace tervona::batch::workbook {

// What the workbook globals of an Excel 97-2003 workbook stream say that
// FreeXL does not report: the sheet the workbook window shows (WINDOW1),
// whether the file is encrypted (FILEPASS) and where each sheet's records
// begin (BOUNDSHEET).
struct XlsGlobals {
    unsigned activeSheet = 0;
    bool encrypted = false;
    std::vector<std::uint32_t> sheetOffsets;
};

XlsGlobals ReadXlsGlobals(const std::string& stream);

// Adds the cells FreeXL leaves out, from the records of the sheet at
// `offset`: formula results (numbers in the General format, texts, TRUE or
// FALSE, error codes) and boolean and error constants. Columns beyond
// `columns` are skipped.
void AddXlsResults(const std::string& stream, std::uint32_t offset, std::uint32_t columns, SheetCells& cells);

}  // namespace tervona::batch::workbook
