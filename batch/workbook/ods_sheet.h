#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/xml_part.h"
#include "batch/workbook/zip_package.h"

namespace tervona::batch::workbook {

// The table an OpenDocument spreadsheet opens at (named by its view
// settings, else the first), columns 1 to `columns`. The displayed text is
// the cell's paragraphs as the file stores them; the value is the number in
// the General format, or that text for other cells.
SheetCells readOds(const ZipPackage& package, std::uint32_t columns);

class TableReader;

// The same table a slice of rows at a time as content.xml inflates, when it
// is the file's first table and holds its rows directly (no row groups,
// header rows or tables inside cells): the common case, found by a look
// through the part that keeps only a piece of it.
class OdsRows {
public:
    // Nothing for a table laid out otherwise, which is read whole. Throws
    // WorkbookError as readOds does.
    static std::unique_ptr<OdsRows> open(const ZipPackage& package, std::uint32_t columns);
    ~OdsRows();
    OdsRows(const OdsRows&) = delete;
    OdsRows& operator=(const OdsRows&) = delete;
    // Adds the cells of the next slice of rows; false when the rows had ended.
    bool next(SheetCells& cells);
    // Back to the first row (`package` is the one it was opened from).
    void rewind(const ZipPackage& package);

private:
    OdsRows(const ZipPackage& package, std::uint32_t columns);

    std::uint32_t columns_;
    std::optional<ZipPackage::PartStream> part_;
    std::optional<ItemSlices> slices_;
    SheetCells none_;  // where the reader points between slices
    std::unique_ptr<TableReader> reader_;
};

}  // namespace tervona::batch::workbook
