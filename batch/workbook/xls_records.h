#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/workbook/number_format.h"
#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/text_store.h"

namespace tervona::batch::workbook {

// What the workbook globals of an Excel 97-2003 (BIFF8) workbook stream
// hold for reading a sheet: the sheet the workbook window shows (WINDOW1),
// whether the file is encrypted (FILEPASS), where each sheet's records begin
// (BOUNDSHEET), the date system (DATEMODE), the number format of each cell
// style (FORMAT, XF) and the shared strings (SST), whose characters a store
// keeps for the sheet to adopt.
struct XlsGlobals {
    unsigned activeSheet = 0;
    bool encrypted = false;
    bool date1904 = false;
    std::vector<std::uint32_t> sheetOffsets;
    std::vector<NumberFormat> cellFormats;
    TextStore store;
    std::vector<std::string_view> sharedStrings;
};

// Throws WorkbookError when the stream is of an older version than Excel 97
// or its records are damaged. An encrypted stream is read no further than
// its FILEPASS record.
XlsGlobals ReadXlsGlobals(const std::string& stream);

// Adds the cells of the sheet whose records begin at `offset`, columns 1 to
// `columns`, as the application shows them: strings, numbers through their
// cell's number format, formula results, booleans and error codes.
void ReadXlsCells(const std::string& stream, std::uint32_t offset, const XlsGlobals& globals, std::uint32_t columns,
                  SheetCells& cells);

}  // namespace tervona::batch::workbook
