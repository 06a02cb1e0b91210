/*
 * Opens an Excel 97-2003 compound file, finds its workbook stream, reads the globals once and
 * locates the records of the sheet the window shows. readXls reads that sheet whole and returns
 * it. XlsSlices keeps the book open and hands out slices through an XlsSheetRows, which rewind
 * replaces with a fresh one at the same offset. The store of shared strings leaves the globals for
 * the cells: it is moved into the one result, or shared by every slice.
 */
#include "batch/workbook/xls_sheet.h"

#include <string>

#include "batch/workbook/compound_file.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xls_records.h"

namespace tervona::batch::workbook {

// The workbook stream of the file, its globals and the sheet it opens at.
struct XlsBook {
    CompoundStream stream;
    XlsStreamReader reader;
    XlsGlobals globals;
    std::uint32_t sheetOffset = 0;

    explicit XlsBook(const std::filesystem::path& path) {
        const CompoundFile file(path);
        // An encrypted xlsx is a compound document with an "EncryptedPackage" stream.
        if (file.stream(u"EncryptedPackage")) throw WorkbookError(reason::kPasswordProtected);
        std::optional<CompoundStream> found = file.stream(u"Workbook");
        if (!found) found = file.stream(u"Book");
        if (!found) throw WorkbookError(reason::kNotAWorkbook);
        stream = std::move(*found);
        // The reader captures this, so the book cannot be copied or moved without leaving the
        // lambda pointing at the old object; XlsSlices holds it through a unique_ptr to keep its
        // address fixed.
        reader = [this](std::uint64_t at, std::size_t count, std::string& into) { stream.read(at, count, into); };
        globals = readXlsGlobals(reader);
        // readXlsGlobals stops at FILEPASS rather than throwing, so encryption is refused here,
        // before the sheet offsets are used.
        if (globals.encrypted) throw WorkbookError(reason::kPasswordProtected);
        if (globals.sheetOffsets.empty()) throw WorkbookError(reason::kNoSheet);
        // A window naming a sheet that is not there shows the first.
        const unsigned active = globals.activeSheet < globals.sheetOffsets.size() ? globals.activeSheet : 0;
        sheetOffset = globals.sheetOffsets[active];
    }
    XlsBook(const XlsBook&) = delete;
    XlsBook& operator=(const XlsBook&) = delete;
};

SheetCells readXls(const std::filesystem::path& path, std::uint32_t columns) {
    XlsBook book(path);
    SheetCells cells;
    readXlsCells(book.reader, book.sheetOffset, book.globals, columns, cells);
    cells.adopt(std::move(book.globals.store));
    cells.seal();
    return cells;
}

XlsSlices::XlsSlices(const std::filesystem::path& path, std::uint32_t columns)
    : book_(std::make_unique<XlsBook>(path)),
      store_(std::make_shared<const TextStore>(std::move(book_->globals.store))),
      columns_(columns) {
    // The first XlsSheetRows is made here, so next can be called straight after construction.
    rewind();
}

XlsSlices::~XlsSlices() = default;

std::optional<SheetCells> XlsSlices::next() {
    SheetCells cells;
    if (!rows_->next(cells)) return std::nullopt;
    // Every slice shares the one store, so strings stay readable for as long as any slice is kept.
    cells.adopt(store_);
    cells.seal();
    return cells;
}

void XlsSlices::rewind() {
    rows_ = std::make_unique<XlsSheetRows>(book_->reader, book_->sheetOffset, book_->globals, columns_);
}

}  // namespace tervona::batch::workbook
