#pragma once

#include <cstdint>

#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/zip_package.h"

namespace tervona::batch::workbook {

// The table an OpenDocument spreadsheet opens at (named by its view
// settings, else the first), columns 1 to `columns`. The displayed text is
// the cell's paragraphs as the file stores them; the value is the number in
// the General format, or that text for other cells.
SheetCells ReadOds(const ZipPackage& package, std::uint32_t columns);

}  // namespace tervona::batch::workbook
