#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/workbook/text_store.h"

namespace tervona::batch::workbook {

// What a spreadsheet shows of one cell: its value as text (a number in the
// General format, TRUE/FALSE, an error code, the string) and its displayed
// text (the value through the cell's number format). Both UTF-8.
struct CellTexts {
    std::string value;
    std::string text;
};

// The non-empty cells of one sheet, addressed by row and column from 1.
// Sparse, so a sheet that marks a million empty rows costs nothing; the
// characters of all cells are kept in large blocks that never move, without
// an allocation per cell.
class SheetCells {
public:
    // The most characters a sheet may hold (a sheet repeating a long row
    // a million times is refused instead of exhausting memory).
    static constexpr std::size_t kCharacterLimit = std::size_t(1) << 30;

    // Adds a cell; readers add in row order, and an out-of-order cell is
    // sorted into place by seal(). A cell with empty value and text is
    // dropped. Throws WorkbookError past kCharacterLimit.
    void add(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text);
    void add(std::uint32_t row, std::uint32_t column, const CellTexts& texts) {
        add(row, column, texts.value, texts.text);
    }
    // Adds a cell whose characters lie in a store the sheet owns (its own or
    // an adopted one), without copying them.
    void addKept(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text);
    // Takes a store whose texts cells point to (the shared strings of a workbook).
    void adopt(TextStore&& store);
    // Shares a store with others that point into it (slices of one sheet).
    void adopt(std::shared_ptr<const TextStore> store);
    // Makes room for about this many cells at once: growing step by step
    // would copy the list and touch fresh memory at every step.
    void reserve(std::size_t cells) { cells_.reserve(cells); }
    // Puts the cells in order; later additions of the same cell replace
    // earlier ones. Readers call it once before handing the sheet out.
    void seal();

    std::string_view value(std::uint32_t row, std::uint32_t column) const;
    std::string_view text(std::uint32_t row, std::uint32_t column) const;
    std::size_t count() const { return cells_.size(); }
    // The highest row holding a cell (0 for none); after seal().
    std::uint32_t lastRow() const { return cells_.empty() ? 0 : std::uint32_t(cells_.back().key >> 32); }
    // The lowest row holding a cell (0 for none); after seal().
    std::uint32_t firstRow() const { return cells_.empty() ? 0 : std::uint32_t(cells_.front().key >> 32); }

    SheetCells() = default;
    SheetCells(SheetCells&&) noexcept = default;
    SheetCells& operator=(SheetCells&&) noexcept = default;
    // Cells point into their own blocks: a copy would point into another's.
    SheetCells(const SheetCells&) = delete;
    SheetCells& operator=(const SheetCells&) = delete;

private:
    // Characters in the blocks; most cells display their value unchanged
    // and then share its characters.
    struct Cell {
        std::uint64_t key;
        const char* value;
        const char* text;
        std::uint32_t valueSize;
        std::uint32_t textSize;
    };
    const Cell* find(std::uint32_t row, std::uint32_t column) const;

    std::vector<Cell> cells_;
    TextStore store_;
    std::vector<std::shared_ptr<const TextStore>> adopted_;
    bool inOrder_ = true;
};

}  // namespace tervona::batch::workbook
