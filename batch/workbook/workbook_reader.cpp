/*
 * Picks a reader for a workbook file from its first bytes. A zip is ods when it has a mimetype or
 * content.xml part, and xlsx otherwise. A compound document is xls. Any other file is refused as
 * old Excel, read as csv by its extension, or refused. readActiveSheet reads the whole sheet.
 * openActiveSheet gives SheetSlices: streaming for xlsx, xls and ods that OdsRows can open, and a
 * single-slice WholeSheet otherwise. Both turn std::bad_alloc into a WorkbookError.
 */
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

// The first 8 bytes of the file (fewer when it is shorter).
std::string headOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw WorkbookError(reason::kCannotOpen);
    char head[8] = {};
    file.read(head, sizeof head);
    // gcount keeps a short file's head short, so the checks below see only the bytes actually
    // read.
    return std::string(head, std::size_t(file.gcount()));
}

Container containerOf(const std::string& head) {
    // Both the local-file and the end-of-central-directory signatures are taken, so an empty
    // archive also goes to readZip.
    if (head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06")) return Container::Zip;
    // All eight bytes must match, so a file shorter than 8 bytes is never taken for a compound
    // document.
    if (head == std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) return Container::Compound;
    return Container::Other;
}

// Excel 2.x to 4.0 wrote their records straight into the file, which opens
// with a BOF record whose id tells the version: the version's name, or
// null for any other file.
const char* oldExcelVersion(const std::string& head) {
    // Fewer than 8 bytes cannot hold the record's id, length and kind.
    if (head.size() < 8) return nullptr;
    const auto word = [&head](std::size_t at) {
        return unsigned(static_cast<unsigned char>(head[at]) | static_cast<unsigned char>(head[at + 1]) << 8);
    };
    // Bytes 2-3 hold the record's length and bytes 6-7 its kind; the id in bytes 0-1 is checked
    // last.
    const unsigned length = word(2), kind = word(6);
    // A worksheet, chart, macro sheet or (Excel 4.0) workbook.
    if (length < 4 || length > 16 || (kind != 0x0010 && kind != 0x0020 && kind != 0x0040 && kind != 0x0100))
        return nullptr;
    switch (word(0)) {
        case 0x0009: return "Excel 2.x 版本";
        case 0x0209: return "Excel 3.0 版本";
        case 0x0409: return "Excel 4.0 版本";
        default: return nullptr;
    }
}

// Either part is enough to make the package ods, whatever other parts it holds.
bool isOds(const ZipPackage& package) { return package.has("mimetype") || package.has("content.xml"); }

void checkFile(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw WorkbookError(reason::kCannotOpen);
    if (!std::filesystem::is_regular_file(status)) throw WorkbookError(reason::kNotAFile);
    // A size that cannot be read is not called empty; the file is let through to the reads that
    // follow.
    if (std::filesystem::file_size(path, error) == 0 && !error) throw WorkbookError(reason::kEmptyFile);
}

std::string lowerExtension(const std::filesystem::path& path) {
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
std::shared_ptr<const TextStore> storeOf(const std::shared_ptr<SharedStrings>& strings) {
    // Aliasing constructor: the result points at the store but keeps the whole SharedStrings
    // alive. It is null when none were read.
    return strings ? std::shared_ptr<const TextStore>(strings, &strings->store) : nullptr;
}

std::unique_ptr<XlsxBook> readXlsxBook(const ZipPackage& package, const ReadOptions& options) {
    // Built on the heap so that context.cellFormats, which points at the formats member, stays
    // valid when the book changes owner.
    auto book = std::make_unique<XlsxBook>();
    book->parts = findXlsxParts(package);
    book->context.date1904 = book->parts.date1904;
    book->context.columns = options.columns;
    // A named part that is missing from the package is treated as having no shared strings rather
    // than refused.
    if (!book->parts.sharedStrings.empty() && package.has(book->parts.sharedStrings)) {
        book->strings = std::make_shared<SharedStrings>(readSharedStrings(package, book->parts.sharedStrings));
        book->context.sharedStrings = &book->strings->texts;
    }
    if (!book->parts.styles.empty() && package.has(book->parts.styles)) {
        book->formats = readCellFormats(package, book->parts.styles);
        book->context.cellFormats = &book->formats;
    }
    return book;
}

SheetCells readXlsx(const ZipPackage& package, const ReadOptions& options) {
    const std::unique_ptr<XlsxBook> book = readXlsxBook(package, options);
    ZipPackage::PartStream sheet = openNamedPart(package, book->parts.sheet);
    XlsxContext context = book->context;
    // A cell takes at least 20 characters of XML ("<c r=\"A1\"><v>1</v></c>");
    // the room is only address space until cells are written into it.
    context.expectedCells = std::min<std::size_t>(sheet.statedSize() / 20, std::size_t(4) << 20);
    SheetCells cells =
        readXlsxSheet([&](std::string& buffer) { return sheet.readMore(buffer); }, book->parts.sheet, context);
    // Adopting the store keeps the shared strings alive after book is destroyed on return, for the
    // cells that point into them.
    if (book->strings) cells.adopt(storeOf(book->strings));
    return cells;
}

SheetCells readZip(const std::filesystem::path& path, const ReadOptions& options) {
    const ZipPackage package(path);
    if (isOds(package)) return readOds(package, options.columns);
    return readXlsx(package, options);
}

// An xlsx sheet a slice of rows at a time, as its part inflates.
class XlsxSlices : public SheetSlices {
public:
    XlsxSlices(const std::filesystem::path& path, const ReadOptions& options)
        : package_(path), book_(readXlsxBook(package_, options)) {
        rewind();
    }
    std::optional<SheetCells> next() override {
        SheetCells cells;
        if (!rows_->next(cells)) return std::nullopt;
        // Each slice shares the strings' store, so a slice kept after this object is gone still
        // has its texts.
        if (book_->strings) cells.adopt(storeOf(book_->strings));
        cells.seal();
        return cells;
    }
    void rewind() override {
        // rows_ reads through sheet_, so it is dropped first and rebuilt after a fresh stream is
        // opened at the part's start.
        rows_.reset();
        sheet_.reset();
        sheet_.emplace(openNamedPart(package_, book_->parts.sheet));
        // The reader calls back through this, so it always reads from the current sheet_.
        rows_.emplace([this](std::string& buffer) { return sheet_->readMore(buffer); }, book_->parts.sheet,
                      book_->context);
    }

private:
    ZipPackage package_;
    std::unique_ptr<XlsxBook> book_;
    std::optional<ZipPackage::PartStream> sheet_;
    std::optional<XlsxRows> rows_;
};

// An ods table a slice of rows at a time, when it is laid out plainly.
class OdsSlices : public SheetSlices {
public:
    OdsSlices(std::unique_ptr<ZipPackage> package, std::unique_ptr<OdsRows> rows)
        : package_(std::move(package)), rows_(std::move(rows)) {}
    std::optional<SheetCells> next() override {
        SheetCells cells;
        if (!rows_->next(cells)) return std::nullopt;
        cells.seal();
        return cells;
    }
    // The package stays owned here because OdsRows reads from it and rewinds against it.
    void rewind() override { rows_->rewind(*package_); }

private:
    std::unique_ptr<ZipPackage> package_;
    std::unique_ptr<OdsRows> rows_;
};

// Formats read whole: the sheet is one slice.
class WholeSheet : public SheetSlices {
public:
    WholeSheet(std::filesystem::path path, ReadOptions options) : path_(std::move(path)), options_(std::move(options)) {}
    std::optional<SheetCells> next() override {
        // A second call gives nothing until rewind, after which the whole file is read again.
        if (given_) return std::nullopt;
        given_ = true;
        // readActiveSheet rather than readFile, so out-of-memory becomes a WorkbookError here too.
        return readActiveSheet(path_, options_);
    }
    void rewind() override { given_ = false; }

private:
    std::filesystem::path path_;
    ReadOptions options_;
    bool given_ = false;
};

SheetCells readFile(const std::filesystem::path& path, const ReadOptions& options) {
    checkFile(path);
    const std::string head = headOf(path);
    switch (containerOf(head)) {
        case Container::Zip: return readZip(path, options);
        case Container::Compound: return readXls(path, options.columns);
        case Container::Other: break;
    }
    if (const char* version = oldExcelVersion(head)) throw WorkbookError(reason::oldExcel(version));
    const std::string extension = lowerExtension(path);
    if (extension == ".csv") return readCsv(path, options);
    // A workbook extension on a file whose bytes match none of the formats is reported as not a
    // workbook rather than as unsupported.
    if (extension == ".xlsx" || extension == ".xls" || extension == ".ods" || extension == ".xlsm")
        throw WorkbookError(reason::kNotAWorkbook);
    throw WorkbookError(reason::kUnsupported);
}

}  // namespace

std::string readWholeFile(const std::filesystem::path& path) {
    try {
        return encode::readRegularFile<std::string>(path.string(), ZipPackage::kPartLimit);
    } catch (const encode::FileError& error) {
        // Its message is passed on as the reason shown to the operator.
        throw WorkbookError(error.what());
    }
}

SheetCells readActiveSheet(const std::filesystem::path& path, const ReadOptions& options) {
    try {
        return readFile(path, options);
    } catch (const std::bad_alloc&) {
        throw WorkbookError(reason::kOutOfMemory);
    }
}

std::unique_ptr<SheetSlices> openActiveSheet(const std::filesystem::path& path, const ReadOptions& options) {
    try {
        checkFile(path);
        const Container container = containerOf(headOf(path));
        if (container == Container::Compound) return std::make_unique<XlsSlices>(path, options.columns);
        if (container != Container::Zip) return std::make_unique<WholeSheet>(path, options);
        auto package = std::make_unique<ZipPackage>(path);
        // This package is dropped for xlsx, because XlsxSlices opens the file again itself.
        if (!isOds(*package)) return std::make_unique<XlsxSlices>(path, options);
        std::unique_ptr<OdsRows> rows = OdsRows::open(*package, options.columns);
        // An ods table that OdsRows cannot stream falls back to reading the whole file as one
        // slice.
        if (!rows) return std::make_unique<WholeSheet>(path, options);
        return std::make_unique<OdsSlices>(std::move(package), std::move(rows));
    } catch (const std::bad_alloc&) {
        throw WorkbookError(reason::kOutOfMemory);
    }
}

}  // namespace tervona::batch::workbook
