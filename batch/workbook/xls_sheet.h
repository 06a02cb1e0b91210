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
SheetCells ReadXls(const std::filesystem::path& path, std::uint32_t columns);

struct XlsBook;
class XlsSheetRows;
class TextStore;

// The same worksheet a slice of records at a time, so that the cells held
// do not grow with the sheet (the file's bytes are kept while it is read).
class XlsSlices : public SheetSlices {
public:
    // Throws WorkbookError as ReadXls does.
    XlsSlices(const std::filesystem::path& path, std::uint32_t columns);
    ~XlsSlices() override;
    std::optional<SheetCells> Next() override;
    void Rewind() override;

private:
    std::unique_ptr<XlsBook> FBook;
    std::shared_ptr<const TextStore> FStore;  // the shared strings, kept by every slice
    std::uint32_t FColumns;
    std::unique_ptr<XlsSheetRows> FRows;
};

}  // namespace tervona::batch::workbook
