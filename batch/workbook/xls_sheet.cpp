#include "batch/workbook/xls_sheet.h"

#include <freexl.h>

#include <memory>
#include <string>

#include "batch/workbook/compound_file.h"
#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_records.h"

namespace tervona::batch::workbook {
namespace {

struct XlsCloser {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using XlsHandle = std::unique_ptr<const void, XlsCloser>;

[[noreturn]] void Fail(int code) {
    if (code == FREEXL_INSUFFICIENT_MEMORY) throw WorkbookError(reason::kOutOfMemory);
    if (code == FREEXL_BIFF_WORKBOOK_NOT_FOUND) throw WorkbookError(reason::kNotAWorkbook);
    throw WorkbookError(reason::kDamaged);
}

CellTexts CellOf(const FreeXL_CellValue& value) {
    switch (value.type) {
        case FREEXL_CELL_INT: {
            const std::string text = GeneralNumber(double(value.value.int_value));
            return {text, text};
        }
        case FREEXL_CELL_DOUBLE: {
            const std::string text = GeneralNumber(value.value.double_value);
            return {text, text};
        }
        case FREEXL_CELL_TEXT: case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE: case FREEXL_CELL_DATETIME: case FREEXL_CELL_TIME: {
            const std::string text = value.value.text_value ? value.value.text_value : "";
            return {text, text};
        }
        default: return {};
    }
}

}  // namespace

SheetCells ReadXls(const std::filesystem::path& path, std::uint32_t columns) {
    const std::string file = ReadWholeFile(path);
    // An encrypted xlsx is a compound document with an "EncryptedPackage" stream.
    if (CompoundStream(file, u"EncryptedPackage")) throw WorkbookError(reason::kPasswordProtected);
    std::optional<std::string> stream = CompoundStream(file, u"Workbook");
    if (!stream) stream = CompoundStream(file, u"Book");
    const XlsGlobals globals = stream ? ReadXlsGlobals(*stream) : XlsGlobals{};
    if (globals.encrypted) throw WorkbookError(reason::kPasswordProtected);
    const void* raw = nullptr;
    const int opened = freexl_open(path.c_str(), &raw);
    XlsHandle handle(raw);
    if (opened != FREEXL_OK) Fail(opened);
    unsigned int protection = 0;
    if (freexl_get_info(raw, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK && protection == FREEXL_BIFF_OBFUSCATED)
        throw WorkbookError(reason::kPasswordProtected);
    unsigned int sheets = 0;
    if (const int counted = freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheets); counted != FREEXL_OK) Fail(counted);
    const unsigned active = globals.activeSheet < sheets ? globals.activeSheet : 0;
    if (const int selected = freexl_select_active_worksheet(raw, static_cast<unsigned short>(active)); selected != FREEXL_OK)
        Fail(selected);
    unsigned int rows = 0;
    unsigned short width = 0;
    if (const int measured = freexl_worksheet_dimensions(raw, &rows, &width); measured != FREEXL_OK) Fail(measured);
    SheetCells cells;
    const unsigned short readColumns = static_cast<unsigned short>(std::min<std::uint32_t>(width, columns));
    for (unsigned int row = 0; row < rows; ++row)
        for (unsigned short column = 0; column < readColumns; ++column) {
            FreeXL_CellValue value;
            if (const int read = freexl_get_cell_value(raw, row, column, &value); read != FREEXL_OK) Fail(read);
            cells.Add(row + 1, column + 1u, CellOf(value));
        }
    // FreeXL leaves formula results and booleans out; later additions replace its cells.
    if (stream && active < globals.sheetOffsets.size()) AddXlsResults(*stream, globals.sheetOffsets[active], columns, cells);
    cells.Seal();
    return cells;
}

}  // namespace tervona::batch::workbook
