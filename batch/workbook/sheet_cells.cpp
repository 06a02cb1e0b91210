#include "batch/workbook/sheet_cells.h"

#include <algorithm>

namespace tervona::batch::workbook {
namespace {

std::uint64_t KeyOf(std::uint32_t row, std::uint32_t column) {
    return (std::uint64_t(row) << 32) | column;
}

}  // namespace

void SheetCells::Add(std::uint32_t row, std::uint32_t column, CellTexts texts) {
    if (texts.value.empty() && texts.text.empty()) return;
    const std::uint64_t key = KeyOf(row, column);
    if (!FCells.empty() && FCells.back().key >= key) FInOrder = false;
    FCells.push_back({key, std::move(texts)});
}

void SheetCells::Seal() {
    if (FInOrder) return;
    // Stable, so that of two cells with one address the later one is last.
    std::stable_sort(FCells.begin(), FCells.end(),
                     [](const Cell& a, const Cell& b) { return a.key < b.key; });
    std::vector<Cell> unique;
    unique.reserve(FCells.size());
    for (Cell& cell : FCells) {
        if (!unique.empty() && unique.back().key == cell.key) unique.back() = std::move(cell);
        else unique.push_back(std::move(cell));
    }
    FCells = std::move(unique);
    FInOrder = true;
}

const CellTexts* SheetCells::Find(std::uint32_t row, std::uint32_t column) const {
    const std::uint64_t key = KeyOf(row, column);
    const auto found = std::lower_bound(FCells.begin(), FCells.end(), key,
                                        [](const Cell& cell, std::uint64_t k) { return cell.key < k; });
    return found != FCells.end() && found->key == key ? &found->texts : nullptr;
}

std::string_view SheetCells::Value(std::uint32_t row, std::uint32_t column) const {
    const CellTexts* cell = Find(row, column);
    return cell ? std::string_view(cell->value) : std::string_view();
}

std::string_view SheetCells::Text(std::uint32_t row, std::uint32_t column) const {
    const CellTexts* cell = Find(row, column);
    return cell ? std::string_view(cell->text) : std::string_view();
}

}  // namespace tervona::batch::workbook
