/*
 * Turns the rows of a worksheet part into cells of a SheetCells, one slice of rows at a time.
 * XlsxRows drives ItemSlices over the streamed XML. For each row element it works out each cell's
 * column and row and skips cells right of context.columns. CellReader then chooses the cell's
 * texts by its t attribute and style index, looking strings up in the shared string table and
 * number formats in the cell format list. readXlsxSheet runs XlsxRows to the end and seals the
 * cells.
 */
#include "batch/workbook/xlsx_sheet.h"

#include <charconv>
#include <cstring>
#include <optional>

#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/iso_date.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xlsx_tables.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

// Bounds of the worksheet grid; an address or row number beyond either marks the part damaged.
constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;

[[noreturn]] void damaged(const std::string& what) {
    throw WorkbookError(reason::damaged(what));
}

// Column and row of an address such as "AB12"; false when it is no address.
bool parseAddress(const char* text, std::uint32_t& column, std::uint32_t& row) {
    // Letters count in bijective base 26 with case ignored: "AB12" gives A=1, then 1*26+2=28, and
    // row 12. Stopping as soon as the column passes kMaxColumn keeps a long run of letters from
    // overflowing the sum.
    column = 0;
    const char* p = text;
    for (; (*p | 0x20) >= 'a' && (*p | 0x20) <= 'z'; ++p) {
        column = column * 26 + std::uint32_t((*p | 0x20) - 'a' + 1);
        if (column > kMaxColumn) return false;
    }
    const char* end = p + std::strlen(p);
    const auto [rest, error] = std::from_chars(p, end, row);
    // Letters with no digits, digits with no letters, or anything after the digits all fail here.
    return column > 0 && error == std::errc() && rest == end && row >= 1 && row <= kMaxRow;
}

std::uint32_t parseRowNumber(const char* text, std::uint32_t fallback) {
    // A row without an r attribute is numbered one past the previous row, which the caller passes
    // in as fallback.
    if (!*text) return fallback;
    std::uint32_t row = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, row);
    if (error != std::errc() || rest != end || row < 1 || row > kMaxRow) damaged("行号无效");
    return row;
}

// An index into a table of `count` entries, or the file is damaged.
std::size_t indexIn(const char* text, std::size_t count, const char* what) {
    std::size_t index = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, index);
    // A sign, a fraction or trailing text fails from_chars or the rest check, and the index must
    // be below count, so an empty table rejects every index.
    if (error != std::errc() || rest != end || index >= count) damaged(what);
    return index;
}

class CellReader {
public:
    explicit CellReader(const XlsxContext& context) : context_(context) {}

    void add(pugi::xml_node cell, std::uint32_t row, std::uint32_t column, SheetCells& cells) const {
        // The style is resolved before the type is looked at, so a bad style index marks the part
        // damaged even on a cell that has no value.
        const std::string_view type = attribute(cell, "t").value();
        const NumberFormat& format = formatOf(attribute(cell, "s").value());
        if (type == "inlineStr") return addString(itemText(child(cell, "is")), format, row, column, cells);
        const pugi::xml_node valueNode = child(cell, "v");
        if (!valueNode) return;  // a formula without a cached value, or a styled blank
        const char* value = valueNode.text().get();
        if (type == "s") {
            const std::string_view text = sharedString(value);
            // Shared text that the format leaves unchanged goes through addKept, matching the
            // header's statement that such cells point into the strings' store.
            if (!format.changesText()) return cells.addKept(row, column, text, text);
            return cells.add(row, column, text, format.text(text));
        }
        if (type == "d") return addDate(value, format, row, column, cells);
        if (type == "str") return addString(decodeEscapes(value), format, row, column, cells);
        if (type == "b") {
            // Only the exact value "1" is TRUE; "0", "true" or anything else shows as FALSE.
            const std::string_view shown = std::strcmp(value, "1") == 0 ? "TRUE" : "FALSE";
            return cells.add(row, column, shown, shown);
        }
        // Error values are kept as written, both as value and as shown text.
        if (type == "e") return cells.add(row, column, value, value);
        // Any other type, including none and "n", is read as a number.
        const CellTexts number = numberCell(value, format);
        cells.add(row, column, number.value, number.text);
    }

private:
    static void addString(std::string_view text, const NumberFormat& format, std::uint32_t row, std::uint32_t column,
                          SheetCells& cells) {
        if (!format.changesText()) return cells.add(row, column, text, text);
        cells.add(row, column, text, format.text(text));
    }

    // A date stored as ISO 8601 text shows as the serial it stands for
    // would; text that is no such date shows as written.
    void addDate(const char* text, const NumberFormat& format, std::uint32_t row, std::uint32_t column,
                 SheetCells& cells) const {
        const std::optional<double> serial = isoDateSerial(text, context_.date1904);
        // Text that is no ISO date is handled like a str cell: escapes are decoded, then the
        // style's format is applied to the text.
        if (!serial) return addString(decodeEscapes(text), format, row, column, cells);
        cells.add(row, column, generalNumber(*serial), format.number(*serial, context_.date1904));
    }

    CellTexts numberCell(const char* text, const NumberFormat& format) const {
        double number = 0;
        const char* end = text + std::strlen(text);
        const auto [rest, error] = std::from_chars(text, end, number);
        // from_chars takes no leading blank or plus sign, so " 5" or "+5" shows as written rather
        // than as a number.
        if (error != std::errc() || rest != end) return {text, text};  // not a number: shown as written
        return {generalNumber(number), format.number(number, context_.date1904)};
    }

    std::string_view sharedString(const char* indexText) const {
        // A t="s" cell in a package with no shared string part is damaged, not empty.
        if (!context_.sharedStrings) damaged("缺少共享字符串部分");
        return (*context_.sharedStrings)[indexIn(indexText, context_.sharedStrings->size(), "共享字符串编号无效")];
    }

    const NumberFormat& formatOf(const char* styleText) const {
        static const NumberFormat general;
        // Style 0 and a missing s attribute use the general format without needing a styles part,
        // so a package with none can still have its unstyled cells read.
        if (!*styleText || std::strcmp(styleText, "0") == 0) return general;
        if (!context_.cellFormats) damaged("缺少样式部分");
        return (*context_.cellFormats)[indexIn(styleText, context_.cellFormats->size(), "单元格样式编号无效")];
    }

    // Refers to the XlsxRows object's own copy of the context; a reader lives only for one call of
    // next.
    const XlsxContext& context_;
};

}  // namespace

// ItemSlices finds the row elements inside sheetData. The context is copied, but the string table
// and format list it points at must outlive this object.
XlsxRows::XlsxRows(ChunkSource xml, std::string partName, const XlsxContext& context)
    : slices_(std::move(xml), "sheetData", "row", std::move(partName)), context_(context) {}

bool XlsxRows::next(SheetCells& cells) {
    const CellReader reader(context_);
    return slices_.next([&](pugi::xml_node row) {
        // lastRow_ persists across slices, so numbering carries on when a row without r opens a
        // new slice.
        const std::uint32_t rowNumber = parseRowNumber(attribute(row, "r").value(), lastRow_ + 1);
        lastRow_ = rowNumber;
        std::uint32_t lastColumn = 0;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (localName(cell.name()) != "c") continue;
            // These are the defaults for a cell without r: the column after the previous cell in
            // this row, and the row's own number. An address overrides both, even with a row that
            // differs from the enclosing row's.
            std::uint32_t column = lastColumn + 1, cellRow = rowNumber;
            const char* address = attribute(cell, "r").value();
            if (*address && !parseAddress(address, column, cellRow)) damaged("单元格地址无效");
            // Reachable when cells without addresses run past the last column.
            if (column > kMaxColumn) damaged("单元格地址无效");
            // Skipped cells still advance lastColumn, so an unaddressed cell after them still gets
            // the right column.
            lastColumn = column;
            if (column <= context_.columns) reader.add(cell, cellRow, column, cells);
        }
    });
}

SheetCells readXlsxSheet(const ChunkSource& xml, const std::string& partName, const XlsxContext& context) {
    SheetCells cells;
    // Reserving expectedCells up front spares regrowth while slices append.
    cells.reserve(context.expectedCells);
    XlsxRows rows(xml, partName, context);
    while (rows.next(cells)) {
    }
    // Sealing comes only after the last slice has been added.
    cells.seal();
    return cells;
}

}  // namespace tervona::batch::workbook
