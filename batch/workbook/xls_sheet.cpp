#include "batch/workbook/xls_sheet.h"

#include <string>

#include "batch/workbook/compound_file.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_records.h"

namespace tervona::batch::workbook {

SheetCells ReadXls(const std::filesystem::path& path, std::uint32_t columns) {
    const std::string file = ReadWholeFile(path);
    // An encrypted xlsx is a compound document with an "EncryptedPackage" stream.
    if (CompoundStream(file, u"EncryptedPackage")) throw WorkbookError(reason::kPasswordProtected);
    std::optional<std::string> stream = CompoundStream(file, u"Workbook");
    if (!stream) stream = CompoundStream(file, u"Book");
    if (!stream) throw WorkbookError(reason::kNotAWorkbook);
    XlsGlobals globals = ReadXlsGlobals(*stream);
    if (globals.encrypted) throw WorkbookError(reason::kPasswordProtected);
    if (globals.sheetOffsets.empty()) throw WorkbookError(reason::kNoSheet);
    // A window naming a sheet that is not there shows the first.
    const unsigned active = globals.activeSheet < globals.sheetOffsets.size() ? globals.activeSheet : 0;
    SheetCells cells;
    ReadXlsCells(*stream, globals.sheetOffsets[active], globals, columns, cells);
    cells.Adopt(std::move(globals.store));
    cells.Seal();
    return cells;
}

}  // namespace tervona::batch::workbook
