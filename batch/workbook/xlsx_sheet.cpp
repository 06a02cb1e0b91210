#include "batch/workbook/xlsx_sheet.h"

#include <charconv>
#include <cstring>

#include "batch/workbook/decimal_digits.h"
#include "batch/workbook/workbook_error.h"
#include "batch/workbook/xlsx_tables.h"
#include "batch/workbook/xml_part.h"

namespace tervona::batch::workbook {
namespace {

constexpr std::uint32_t kMaxRow = 1048576;
constexpr std::uint32_t kMaxColumn = 16384;

[[noreturn]] void Damaged(const std::string& what) {
    throw WorkbookError(reason::Damaged(what));
}

// Column and row of an address such as "AB12"; false when it is no address.
bool ParseAddress(const char* text, std::uint32_t& column, std::uint32_t& row) {
    column = 0;
    const char* p = text;
    for (; (*p | 0x20) >= 'a' && (*p | 0x20) <= 'z'; ++p) {
        column = column * 26 + std::uint32_t((*p | 0x20) - 'a' + 1);
        if (column > kMaxColumn) return false;
    }
    const char* end = p + std::strlen(p);
    const auto [rest, error] = std::from_chars(p, end, row);
    return column > 0 && error == std::errc() && rest == end && row >= 1 && row <= kMaxRow;
}

std::uint32_t ParseRowNumber(const char* text, std::uint32_t fallback) {
    if (!*text) return fallback;
    std::uint32_t row = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, row);
    if (error != std::errc() || rest != end || row < 1 || row > kMaxRow) Damaged("行号无效");
    return row;
}

// An index into a table of `count` entries, or the file is damaged.
std::size_t IndexIn(const char* text, std::size_t count, const char* what) {
    std::size_t index = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, index);
    if (error != std::errc() || rest != end || index >= count) Damaged(what);
    return index;
}

class CellReader {
public:
    explicit CellReader(const XlsxContext& context) : FContext(context) {}

    void Add(pugi::xml_node cell, std::uint32_t row, std::uint32_t column, SheetCells& cells) const {
        const std::string_view type = Attribute(cell, "t").value();
        const NumberFormat& format = FormatOf(Attribute(cell, "s").value());
        if (type == "inlineStr") return AddString(ItemText(Child(cell, "is")), format, row, column, cells);
        const pugi::xml_node valueNode = Child(cell, "v");
        if (!valueNode) return;  // a formula without a cached value, or a styled blank
        const char* value = valueNode.text().get();
        if (type == "s") {
            const std::string_view text = SharedString(value);
            if (!format.ChangesText()) return cells.AddKept(row, column, text, text);
            return cells.Add(row, column, text, format.Text(text));
        }
        if (type == "str" || type == "d") return AddString(DecodeEscapes(value), format, row, column, cells);
        if (type == "b") {
            const std::string_view shown = std::strcmp(value, "1") == 0 ? "TRUE" : "FALSE";
            return cells.Add(row, column, shown, shown);
        }
        if (type == "e") return cells.Add(row, column, value, value);
        const CellTexts number = NumberCell(value, format);
        cells.Add(row, column, number.value, number.text);
    }

private:
    static void AddString(std::string_view text, const NumberFormat& format, std::uint32_t row, std::uint32_t column,
                          SheetCells& cells) {
        if (!format.ChangesText()) return cells.Add(row, column, text, text);
        cells.Add(row, column, text, format.Text(text));
    }

    CellTexts NumberCell(const char* text, const NumberFormat& format) const {
        double number = 0;
        const char* end = text + std::strlen(text);
        const auto [rest, error] = std::from_chars(text, end, number);
        if (error != std::errc() || rest != end) return {text, text};  // not a number: shown as written
        return {GeneralNumber(number), format.Number(number, FContext.date1904)};
    }

    std::string_view SharedString(const char* indexText) const {
        if (!FContext.sharedStrings) Damaged("缺少共享字符串部分");
        return (*FContext.sharedStrings)[IndexIn(indexText, FContext.sharedStrings->size(), "共享字符串编号无效")];
    }

    const NumberFormat& FormatOf(const char* styleText) const {
        static const NumberFormat general;
        if (!*styleText || std::strcmp(styleText, "0") == 0) return general;
        if (!FContext.cellFormats) Damaged("缺少样式部分");
        return (*FContext.cellFormats)[IndexIn(styleText, FContext.cellFormats->size(), "单元格样式编号无效")];
    }

    const XlsxContext& FContext;
};

}  // namespace

XlsxRows::XlsxRows(ChunkSource xml, std::string partName, const XlsxContext& context)
    : FSlices(std::move(xml), "sheetData", "row", std::move(partName)), FContext(context) {}

bool XlsxRows::Next(SheetCells& cells) {
    const CellReader reader(FContext);
    return FSlices.Next([&](pugi::xml_node row) {
        const std::uint32_t rowNumber = ParseRowNumber(Attribute(row, "r").value(), FLastRow + 1);
        FLastRow = rowNumber;
        std::uint32_t lastColumn = 0;
        for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling()) {
            if (LocalName(cell.name()) != "c") continue;
            std::uint32_t column = lastColumn + 1, cellRow = rowNumber;
            const char* address = Attribute(cell, "r").value();
            if (*address && !ParseAddress(address, column, cellRow)) Damaged("单元格地址无效");
            if (column > kMaxColumn) Damaged("单元格地址无效");
            lastColumn = column;
            if (column <= FContext.columns) reader.Add(cell, cellRow, column, cells);
        }
    });
}

SheetCells ReadXlsxSheet(const ChunkSource& xml, const std::string& partName, const XlsxContext& context) {
    SheetCells cells;
    cells.Reserve(context.expectedCells);
    XlsxRows rows(xml, partName, context);
    while (rows.Next(cells)) {
    }
    cells.Seal();
    return cells;
}

}  // namespace tervona::batch::workbook
