#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch/workbook/sheet_cells.h"

namespace tervona::batch::workbook {

// One row of a workbook as a batch item: column 1 the content, column 2
// the picture name, column 3 the note, column 4 the copies.
struct WorkbookItem {
    std::string content;      // displayed text, trimmed, lines joined with CR LF
    std::string pictureName;  // displayed text as it is (not yet made safe for a file name)
    std::string note;         // displayed text; empty for an empty cell
    std::string copies;       // displayed text as it is; see copiesOfCell
};

// The most copies one row may ask for.
constexpr int kMaxCopies = 9999;

// The copies a cell text asks for: a whole number 0..kMaxCopies (blanks
// around it allowed), 1 for an empty cell, nothing for anything else.
std::optional<int> copiesOfCell(std::string_view text);

// Counts the items of a sheet read a slice at a time: rows from row 1 whose
// columns 1 and 2 both hold a value, up to the first that does not. Finds
// on the way the first item whose copies are not a count (copiesOfCell).
class ItemCounter {
public:
    // The next slice, sealed; slices in row order.
    void add(const SheetCells& slice);
    // The count, after the last slice.
    std::size_t count() const { return next_ - 1; }
    // The first item whose copies cell is not a count, and that cell's text.
    std::optional<std::uint32_t> badCopiesRow() const { return badRow_; }
    const std::string& badCopiesText() const { return badText_; }

private:
    std::uint32_t next_ = 1;  // the row to look at next
    bool ended_ = false;
    std::optional<std::uint32_t> badRow_;
    std::string badText_;
};

// The number of items: the smaller of the counts of consecutive non-empty
// values in columns 1 and 2 from row 1.
std::size_t countWorkbookItems(const SheetCells& cells);

// Item k, 1 <= k <= countWorkbookItems(cells).
WorkbookItem workbookItemAt(const SheetCells& cells, std::size_t k);

// Every item, in row order.
std::vector<WorkbookItem> workbookItems(const SheetCells& cells);

// A cell text as content: blanks and control characters removed at both
// ends, each line break (CR LF, LF or CR) written as CR LF.
std::string contentOfCell(std::string_view text);

}  // namespace tervona::batch::workbook
