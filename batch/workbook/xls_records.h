#pragma once

#include <cstdint>
#include <functional>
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
    TextTable sharedStrings;
};

// Where a workbook stream's records are read from: appends the stream's
// bytes from `at`, at most `count` of them (fewer at its end), to `into`.
// The records are read a run at a time, so that memory holds a run of them
// and never the stream.
using XlsStreamReader = std::function<void(std::uint64_t at, std::size_t count, std::string& into)>;

// Records of about a quarter megabyte make one run.
inline constexpr std::size_t kXlsRunBytes = std::size_t(1) << 18;

// Throws WorkbookError when the stream is of an older version than Excel 97
// or its records are damaged. An encrypted stream is read no further than
// its FILEPASS record.
XlsGlobals readXlsGlobals(const XlsStreamReader& stream);

// Adds the cells of the sheet whose records begin at `offset`, columns 1 to
// `columns`, as the application shows them: strings, numbers through their
// cell's number format, formula results, booleans and error codes.
void readXlsCells(const XlsStreamReader& stream, std::uint32_t offset, const XlsGlobals& globals,
                  std::uint32_t columns, SheetCells& cells);

class SheetReader;

// The same cells a slice of records at a time. What `stream` reads from and
// `globals` outlive it.
class XlsSheetRows {
public:
    XlsSheetRows(XlsStreamReader stream, std::uint32_t offset, const XlsGlobals& globals, std::uint32_t columns);
    ~XlsSheetRows();
    // Adds the cells of the records in about the next `bytes` of the stream:
    // a slice ends before the first cell of another row, so that a row's
    // cells come in one slice. False when the sheet had ended.
    bool next(SheetCells& cells, std::size_t bytes = kXlsRunBytes);

private:
    XlsStreamReader stream_;
    std::string run_;        // the records being read
    std::uint64_t at_ = 0;   // the next record, npos after the last
    std::uint32_t depth_ = 1;  // substreams open: the sheet's own, and any embedded in it
    SheetCells none_;        // where the reader points between slices
    std::unique_ptr<SheetReader> reader_;
};

}  // namespace tervona::batch::workbook
