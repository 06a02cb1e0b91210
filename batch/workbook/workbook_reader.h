#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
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
SheetCells readActiveSheet(const std::filesystem::path& path, const ReadOptions& options = {});

// The same sheet a slice of rows at a time, so that memory holds one slice
// whatever the sheet's length (xlsx; the other formats come as one slice).
class SheetSlices {
public:
    virtual ~SheetSlices() = default;
    // The next slice's cells, sealed; slices come in document order (rows
    // ascending in a sound file). Nothing when the sheet had ended. Throws
    // WorkbookError as readActiveSheet does.
    virtual std::optional<SheetCells> next() = 0;
    // Back to the first slice.
    virtual void rewind() = 0;
};

// Throws WorkbookError as readActiveSheet does for what it finds on opening.
std::unique_ptr<SheetSlices> openActiveSheet(const std::filesystem::path& path, const ReadOptions& options = {});

}  // namespace tervona::batch::workbook
