#include "batch/workbook/workbook_reader.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <system_error>

#include "batch/workbook/csv_sheet.h"
#include "batch/workbook/ods_sheet.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_sheet.h"
#include "batch/workbook/xlsx_sheet.h"
#include "batch/workbook/xlsx_parts.h"
#include "batch/workbook/xlsx_tables.h"
#include "batch/workbook/zip_package.h"
#include "encode/regular_file.h"

namespace tervona::batch::workbook {
namespace {

enum class Container { Zip, Compound, Other };

Container ContainerOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw WorkbookError(reason::kCannotOpen);
    char head[8] = {};
    file.read(head, sizeof head);
    const std::string magic(head, std::size_t(file.gcount()));
    if (magic.starts_with("PK\x03\x04") || magic.starts_with("PK\x05\x06")) return Container::Zip;
    if (magic == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return Container::Compound;
    return Container::Other;
}

std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

SheetCells ReadXlsx(const ZipPackage& package, const ReadOptions& options) {
    const XlsxParts parts = FindXlsxParts(package);
    SharedStrings strings;
    std::vector<NumberFormat> formats;
    XlsxContext context;
    context.date1904 = parts.date1904;
    context.columns = options.columns;
    if (!parts.sharedStrings.empty() && package.Has(parts.sharedStrings)) {
        strings = ReadSharedStrings(package, parts.sharedStrings);
        context.sharedStrings = &strings.texts;
    }
    if (!parts.styles.empty() && package.Has(parts.styles)) {
        formats = ReadCellFormats(package, parts.styles);
        context.cellFormats = &formats;
    }
    ZipPackage::PartStream sheet = OpenNamedPart(package, parts.sheet);
    // A cell takes at least 20 characters of XML ("<c r=\"A1\"><v>1</v></c>");
    // the room is only address space until cells are written into it.
    context.expectedCells = std::min<std::size_t>(sheet.StatedSize() / 20, std::size_t(4) << 20);
    SheetCells cells = ReadXlsxSheet([&](std::string& buffer) { return sheet.ReadMore(buffer); }, parts.sheet, context);
    cells.Adopt(std::move(strings.store));
    return cells;
}

SheetCells ReadZip(const std::filesystem::path& path, const ReadOptions& options) {
    const ZipPackage package(path);
    if (package.Has("mimetype") || package.Has("content.xml")) return ReadOds(package, options.columns);
    return ReadXlsx(package, options);
}

SheetCells ReadFile(const std::filesystem::path& path, const ReadOptions& options) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw WorkbookError(reason::kCannotOpen);
    if (!std::filesystem::is_regular_file(status)) throw WorkbookError(reason::kNotAFile);
    if (std::filesystem::file_size(path, error) == 0 && !error) throw WorkbookError(reason::kEmptyFile);
    switch (ContainerOf(path)) {
        case Container::Zip: return ReadZip(path, options);
        case Container::Compound: return ReadXls(path, options.columns);
        case Container::Other: break;
    }
    const std::string extension = LowerExtension(path);
    if (extension == ".csv") return ReadCsv(path, options);
    if (extension == ".xlsx" || extension == ".xls" || extension == ".ods" || extension == ".xlsm")
        throw WorkbookError(reason::kNotAWorkbook);
    throw WorkbookError(reason::kUnsupported);
}

}  // namespace

std::string ReadWholeFile(const std::filesystem::path& path) {
    try {
        return encode::ReadRegularFile<std::string>(path.string(), ZipPackage::kPartLimit);
    } catch (const encode::FileError& error) {
        throw WorkbookError(error.what());
    }
}

SheetCells ReadActiveSheet(const std::filesystem::path& path, const ReadOptions& options) {
    try {
        return ReadFile(path, options);
    } catch (const std::bad_alloc&) {
        throw WorkbookError(reason::kOutOfMemory);
    }
}

}  // namespace tervona::batch::workbook
