#pragma once

#include <cstdint>
#include <memory>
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
XlsGlobals readXlsGlobals(std::string_view stream);

// Adds the cells of the sheet whose records begin at `offset`, columns 1 to
// `columns`, as the application shows them: strings, numbers through their
// cell's number format, formula results, booleans and error codes.
void readXlsCells(std::string_view stream, std::uint32_t offset, const XlsGlobals& globals, std::uint32_t columns,
                  SheetCells& cells);

class SheetReader;

// The same cells a slice of records at a time. `stream` and `globals`
// outlive it.
class XlsSheetRows {
public:
    XlsSheetRows(std::string_view stream, std::uint32_t offset, const XlsGlobals& globals, std::uint32_t columns);
    ~XlsSheetRows();
    // Adds the cells of the records in the next `bytes` of the stream (every
    // one left by default); false when the sheet had ended.
    bool next(SheetCells& cells, std::size_t bytes = std::string_view::npos);

private:
    std::string_view stream_;
    std::size_t at_ = 0;  // the next record, npos after the last
    SheetCells none_;     // where the reader points between slices
    std::unique_ptr<SheetReader> reader_;
};

}  // namespace tervona::batch::workbook
