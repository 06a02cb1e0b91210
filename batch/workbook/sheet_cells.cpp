/*
 * Holds one sheet's cells as fixed-size entries keyed by packed row and column. add copies their
 * characters into the sheet's own TextStore, while addKept leaves them in an adopted store.
 * Additions only append and note when the order breaks. seal sorts and drops duplicates once, and
 * find, value and text then binary-search that order.
 */
#include "batch/workbook/sheet_cells.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

// Row in the high 32 bits, column in the low: row 2, column 3 gives 0x0000000200000003, so key
// order is row first, then column.
std::uint64_t keyOf(std::uint32_t row, std::uint32_t column) {
    return (std::uint64_t(row) << 32) | column;
}

}  // namespace

void SheetCells::add(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text) {
    if (value.empty() && text.empty()) return;
    // Equal texts are kept only once, with both views pointing at the same characters.
    const bool shared = (value.data() == text.data() && value.size() == text.size()) || value == text;
    // The limit is checked before anything is kept, so a refused cell leaves the store unchanged.
    if (store_.size() + value.size() + (shared ? 0 : text.size()) > kCharacterLimit)
        throw WorkbookError(reason::kTooLarge);
    const std::string_view keptValue = store_.keep(value);
    addKept(row, column, keptValue, shared ? keptValue : store_.keep(text));
}

void SheetCells::addKept(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text) {
    if (value.empty() && text.empty()) return;
    const std::uint64_t key = keyOf(row, column);
    // An equal key also clears the flag, so that seal collapses the duplicate.
    if (!cells_.empty() && cells_.back().key >= key) inOrder_ = false;
    cells_.push_back({key, value.data(), text.data(), std::uint32_t(value.size()), std::uint32_t(text.size())});
}

void SheetCells::adopt(TextStore&& store) { adopted_.push_back(std::make_shared<const TextStore>(std::move(store))); }

void SheetCells::adopt(std::shared_ptr<const TextStore> store) { adopted_.push_back(std::move(store)); }

void SheetCells::seal() {
    if (inOrder_) return;
    // Stable, so that of two cells with one address the later one is last.
    std::stable_sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
    std::vector<Cell> unique;
    unique.reserve(cells_.size());
    for (const Cell& cell : cells_) {
        // Overwriting rather than skipping is what keeps the later of two equal keys.
        if (!unique.empty() && unique.back().key == cell.key) unique.back() = cell;
        else unique.push_back(cell);
    }
    cells_ = std::move(unique);
    inOrder_ = true;
}

const SheetCells::Cell* SheetCells::find(std::uint32_t row, std::uint32_t column) const {
    const std::uint64_t key = keyOf(row, column);
    const auto found = std::lower_bound(cells_.begin(), cells_.end(), key,
                                        [](const Cell& cell, std::uint64_t k) { return cell.key < k; });
    // Only an exact key is a hit; any other position means there is no cell, so it returns
    // nullptr.
    return found != cells_.end() && found->key == key ? &*found : nullptr;
}

std::string_view SheetCells::value(std::uint32_t row, std::uint32_t column) const {
    const Cell* cell = find(row, column);
    return cell ? std::string_view(cell->value, cell->valueSize) : std::string_view();
}

std::string_view SheetCells::text(std::uint32_t row, std::uint32_t column) const {
    const Cell* cell = find(row, column);
    return cell ? std::string_view(cell->text, cell->textSize) : std::string_view();
}

}  // namespace tervona::batch::workbook
