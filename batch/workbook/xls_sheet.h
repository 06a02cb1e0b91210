#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/workbook_reader.h"

namespace tervona::batch::workbook {

// The active worksheet of an Excel 97-2003 workbook, columns 1 to `columns`,
// as the application shows it: read from the records of the workbook stream
// by this program, so that a damaged file is refused and never read out of
// bounds. A compound document holding an encrypted xlsx, or a workbook with a
// password, is reported as password-protected.
SheetCells readXls(const std::filesystem::path& path, std::uint32_t columns);

struct XlsBook;
class XlsSheetRows;
class TextStore;

// The same worksheet a slice of records at a time, read from the file as it
// goes, so that memory does not grow with the sheet (the shared strings
// stay, as the cells point into them).
class XlsSlices : public SheetSlices {
public:
    // Throws WorkbookError as readXls does.
    XlsSlices(const std::filesystem::path& path, std::uint32_t columns);
    ~XlsSlices() override;
    std::optional<SheetCells> next() override;
    void rewind() override;

private:
    std::unique_ptr<XlsBook> book_;
    std::shared_ptr<const TextStore> store_;  // the shared strings, kept by every slice
    std::uint32_t columns_;
    std::unique_ptr<XlsSheetRows> rows_;
};

}  // namespace tervona::batch::workbook
