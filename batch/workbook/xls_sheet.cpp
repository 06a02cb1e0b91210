#include "batch/workbook/xls_sheet.h"

#include <string>

#include "batch/workbook/compound_file.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_records.h"

namespace tervona::batch::workbook {
namespace {

// Records of about a quarter megabyte make one slice of cells.
constexpr std::size_t kSliceBytes = std::size_t(1) << 18;

}  // namespace

// The workbook stream of the file, its globals and the sheet it opens at.
struct XlsBook {
    std::string file;
    std::string copy;  // the stream's bytes when they are not one run of the file
    std::string_view stream;
    XlsGlobals globals;
    std::uint32_t sheetOffset = 0;

    explicit XlsBook(const std::filesystem::path& path) : file(readWholeFile(path)) {
        // An encrypted xlsx is a compound document with an "EncryptedPackage" stream.
        std::string ignored;
        if (compoundStream(file, u"EncryptedPackage", ignored)) throw WorkbookError(reason::kPasswordProtected);
        std::optional<std::string_view> found = compoundStream(file, u"Workbook", copy);
        if (!found) found = compoundStream(file, u"Book", copy);
        if (!found) throw WorkbookError(reason::kNotAWorkbook);
        stream = *found;
        globals = readXlsGlobals(stream);
        if (globals.encrypted) throw WorkbookError(reason::kPasswordProtected);
        if (globals.sheetOffsets.empty()) throw WorkbookError(reason::kNoSheet);
        // A window naming a sheet that is not there shows the first.
        const unsigned active = globals.activeSheet < globals.sheetOffsets.size() ? globals.activeSheet : 0;
        sheetOffset = globals.sheetOffsets[active];
    }
};

SheetCells readXls(const std::filesystem::path& path, std::uint32_t columns) {
    XlsBook book(path);
    SheetCells cells;
    readXlsCells(book.stream, book.sheetOffset, book.globals, columns, cells);
    cells.adopt(std::move(book.globals.store));
    cells.seal();
    return cells;
}

XlsSlices::XlsSlices(const std::filesystem::path& path, std::uint32_t columns)
    : book_(std::make_unique<XlsBook>(path)),
      store_(std::make_shared<const TextStore>(std::move(book_->globals.store))),
      columns_(columns) {
    rewind();
}

XlsSlices::~XlsSlices() = default;

std::optional<SheetCells> XlsSlices::next() {
    SheetCells cells;
    if (!rows_->next(cells, kSliceBytes)) return std::nullopt;
    cells.adopt(store_);
    cells.seal();
    return cells;
}

void XlsSlices::rewind() {
    rows_ = std::make_unique<XlsSheetRows>(book_->stream, book_->sheetOffset, book_->globals, columns_);
}

}  // namespace tervona::batch::workbook
