#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "batch/workbook/number_format.h"
#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/text_store.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {

// What the cells of a worksheet part refer to.
struct XlsxContext {
    const TextTable* sharedStrings = nullptr;  // null: the package has none
    const std::vector<NumberFormat>* cellFormats = nullptr;   // null: the package has no styles
    bool date1904 = false;
    std::uint32_t columns = 3;  // cells right of this column are skipped
    std::size_t expectedCells = 0;  // room made beforehand
};

// The rows of a worksheet part a slice at a time (see ItemSlices), cells in
// columns 1 to context.columns; cells of shared strings point into the
// strings' store. Throws as readXlsxSheet does.
class XlsxRows {
public:
    XlsxRows(ChunkSource xml, std::string partName, const XlsxContext& context);
    // Adds the cells of the next slice of rows; false when the rows had ended.
    bool next(SheetCells& cells);

private:
    ItemSlices slices_;
    XlsxContext context_;
    std::uint32_t lastRow_ = 0;
};

// The cells of a worksheet part in columns 1 to context.columns. Cells of
// shared strings point into the strings' store, which the caller hands to
// the sheet (SheetCells::adopt).
// Throws WorkbookError for malformed XML, impossible cell addresses and
// references to strings or styles the package does not have.
SheetCells readXlsxSheet(const ChunkSource& xml, const std::string& partName, const XlsxContext& context);

}  // namespace tervona::batch::workbook
