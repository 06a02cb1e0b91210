#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "batch/workbook/sheet_cells.h"
#include "batch/workbook/workbook_reader.h"

namespace tervona::batch::workbook {

// Text of a file as UTF-8, decoded as the text sources decode it
// (encode::decodeTextAsUtf8); throws WorkbookError when it needs a legacy
// code page the system does not know.
std::string decodeText(std::string_view bytes, const std::string& legacyCodePage);

// Fields of comma-separated text (RFC 4180: quoted fields may hold commas,
// line breaks and doubled quotes; records end with CR LF, LF or CR).
// Every field is its own value and displayed text.
SheetCells parseCsv(std::string_view text, std::uint32_t columns);

SheetCells readCsv(const std::filesystem::path& path, const ReadOptions& options);

}  // namespace tervona::batch::workbook
