#include "batch/workbook/workbook_reader.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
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

bool IsOds(const ZipPackage& package) { return package.Has("mimetype") || package.Has("content.xml"); }

void CheckFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw WorkbookError(reason::kCannotOpen);
    if (!std::filesystem::is_regular_file(status)) throw WorkbookError(reason::kNotAFile);
    if (std::filesystem::file_size(path, error) == 0 && !error) throw WorkbookError(reason::kEmptyFile);
}

std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

// What the cells of an xlsx sheet refer to, read once: the shared strings
// stay for as long as any slice of the sheet points into them.
struct XlsxBook {
    XlsxParts parts;
    std::shared_ptr<SharedStrings> strings;
    std::vector<NumberFormat> formats;
    XlsxContext context;
};

// Shared between slices that point into the strings' store.
std::shared_ptr<const TextStore> StoreOf(const std::shared_ptr<SharedStrings>& strings) {
    return strings ? std::shared_ptr<const TextStore>(strings, &strings->store) : nullptr;
}

std::unique_ptr<XlsxBook> ReadXlsxBook(const ZipPackage& package, const ReadOptions& options) {
    auto book = std::make_unique<XlsxBook>();
    book->parts = FindXlsxParts(package);
    book->context.date1904 = book->parts.date1904;
    book->context.columns = options.columns;
    if (!book->parts.sharedStrings.empty() && package.Has(book->parts.sharedStrings)) {
        book->strings = std::make_shared<SharedStrings>(ReadSharedStrings(package, book->parts.sharedStrings));
        book->context.sharedStrings = &book->strings->texts;
    }
    if (!book->parts.styles.empty() && package.Has(book->parts.styles)) {
        book->formats = ReadCellFormats(package, book->parts.styles);
        book->context.cellFormats = &book->formats;
    }
    return book;
}

SheetCells ReadXlsx(const ZipPackage& package, const ReadOptions& options) {
    const std::unique_ptr<XlsxBook> book = ReadXlsxBook(package, options);
    ZipPackage::PartStream sheet = OpenNamedPart(package, book->parts.sheet);
    XlsxContext context = book->context;
    // A cell takes at least 20 characters of XML ("<c r=\"A1\"><v>1</v></c>");
    // the room is only address space until cells are written into it.
    context.expectedCells = std::min<std::size_t>(sheet.StatedSize() / 20, std::size_t(4) << 20);
    SheetCells cells =
        ReadXlsxSheet([&](std::string& buffer) { return sheet.ReadMore(buffer); }, book->parts.sheet, context);
    if (book->strings) cells.Adopt(StoreOf(book->strings));
    return cells;
}

SheetCells ReadZip(const std::filesystem::path& path, const ReadOptions& options) {
    const ZipPackage package(path);
    if (IsOds(package)) return ReadOds(package, options.columns);
    return ReadXlsx(package, options);
}

// An xlsx sheet a slice of rows at a time, as its part inflates.
class XlsxSlices : public SheetSlices {
public:
    XlsxSlices(const std::filesystem::path& path, const ReadOptions& options)
        : FPackage(path), FBook(ReadXlsxBook(FPackage, options)) {
        Rewind();
    }
    std::optional<SheetCells> Next() override {
        SheetCells cells;
        if (!FRows->Next(cells)) return std::nullopt;
        if (FBook->strings) cells.Adopt(StoreOf(FBook->strings));
        cells.Seal();
        return cells;
    }
    void Rewind() override {
        FRows.reset();
        FSheet.reset();
        FSheet.emplace(OpenNamedPart(FPackage, FBook->parts.sheet));
        FRows.emplace([this](std::string& buffer) { return FSheet->ReadMore(buffer); }, FBook->parts.sheet,
                      FBook->context);
    }

private:
    ZipPackage FPackage;
    std::unique_ptr<XlsxBook> FBook;
    std::optional<ZipPackage::PartStream> FSheet;
    std::optional<XlsxRows> FRows;
};

// An ods table a slice of rows at a time, when it is laid out plainly.
class OdsSlices : public SheetSlices {
public:
    OdsSlices(std::unique_ptr<ZipPackage> package, std::unique_ptr<OdsRows> rows)
        : FPackage(std::move(package)), FRows(std::move(rows)) {}
    std::optional<SheetCells> Next() override {
        SheetCells cells;
        if (!FRows->Next(cells)) return std::nullopt;
        cells.Seal();
        return cells;
    }
    void Rewind() override { FRows->Rewind(*FPackage); }

private:
    std::unique_ptr<ZipPackage> FPackage;
    std::unique_ptr<OdsRows> FRows;
};

// Formats read whole: the sheet is one slice.
class WholeSheet : public SheetSlices {
public:
    WholeSheet(std::filesystem::path path, ReadOptions options) : FPath(std::move(path)), FOptions(std::move(options)) {}
    std::optional<SheetCells> Next() override {
        if (FGiven) return std::nullopt;
        FGiven = true;
        return ReadActiveSheet(FPath, FOptions);
    }
    void Rewind() override { FGiven = false; }

private:
    std::filesystem::path FPath;
    ReadOptions FOptions;
    bool FGiven = false;
};

SheetCells ReadFile(const std::filesystem::path& path, const ReadOptions& options) {
    CheckFile(path);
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
        return encode::readRegularFile<std::string>(path.string(), ZipPackage::kPartLimit);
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

std::unique_ptr<SheetSlices> OpenActiveSheet(const std::filesystem::path& path, const ReadOptions& options) {
    try {
        CheckFile(path);
        const Container container = ContainerOf(path);
        if (container == Container::Compound) return std::make_unique<XlsSlices>(path, options.columns);
        if (container != Container::Zip) return std::make_unique<WholeSheet>(path, options);
        auto package = std::make_unique<ZipPackage>(path);
        if (!IsOds(*package)) return std::make_unique<XlsxSlices>(path, options);
        std::unique_ptr<OdsRows> rows = OdsRows::Open(*package, options.columns);
        if (!rows) return std::make_unique<WholeSheet>(path, options);
        return std::make_unique<OdsSlices>(std::move(package), std::move(rows));
    } catch (const std::bad_alloc&) {
        throw WorkbookError(reason::kOutOfMemory);
    }
}

}  // namespace tervona::batch::workbook
