#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tervona::batch::workbook {

// What a spreadsheet shows of one cell: its value as text (a number in the
// General format, TRUE/FALSE, an error code, the string) and its displayed
// text (the value through the cell's number format). Both UTF-8.
struct CellTexts {
    std::string value;
    std::string text;
};

// The non-empty cells of one sheet, addressed by row and column from 1.
// Sparse, so a sheet that marks a million empty rows costs nothing.
class SheetCells {
public:
    // Adds a cell; readers add in row order, and an out-of-order cell is
    // sorted into place by Seal(). A cell with empty value and text is dropped.
    void Add(std::uint32_t row, std::uint32_t column, CellTexts texts);
    // Puts the cells in order; later additions of the same cell replace
    // earlier ones. Readers call it once before handing the sheet out.
    void Seal();

    const CellTexts* Find(std::uint32_t row, std::uint32_t column) const;
    std::string_view Value(std::uint32_t row, std::uint32_t column) const;
    std::string_view Text(std::uint32_t row, std::uint32_t column) const;
    std::size_t Count() const { return FCells.size(); }

private:
    struct Cell {
        std::uint64_t key;
        CellTexts texts;
    };
    std::vector<Cell> FCells;
    bool FInOrder = true;
};

}  // namespace tervona::batch::workbook
