#include "batch/workbook/sheet_cells.h"

#include <algorithm>

#include "batch/workbook/workbook_error.h"

namespace tervona::batch::workbook {
namespace {

std::uint64_t KeyOf(std::uint32_t row, std::uint32_t column) {
    return (std::uint64_t(row) << 32) | column;
}

}  // namespace

void SheetCells::Add(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text) {
    if (value.empty() && text.empty()) return;
    const bool shared = (value.data() == text.data() && value.size() == text.size()) || value == text;
    if (FStore.Size() + value.size() + (shared ? 0 : text.size()) > kCharacterLimit)
        throw WorkbookError(reason::kTooLarge);
    const std::string_view keptValue = FStore.Keep(value);
    AddKept(row, column, keptValue, shared ? keptValue : FStore.Keep(text));
}

void SheetCells::AddKept(std::uint32_t row, std::uint32_t column, std::string_view value, std::string_view text) {
    if (value.empty() && text.empty()) return;
    const std::uint64_t key = KeyOf(row, column);
    if (!FCells.empty() && FCells.back().key >= key) FInOrder = false;
    FCells.push_back({key, value.data(), text.data(), std::uint32_t(value.size()), std::uint32_t(text.size())});
}

void SheetCells::Adopt(TextStore&& store) { FAdopted.push_back(std::make_shared<const TextStore>(std::move(store))); }

void SheetCells::Adopt(std::shared_ptr<const TextStore> store) { FAdopted.push_back(std::move(store)); }

void SheetCells::Seal() {
    if (FInOrder) return;
    // Stable, so that of two cells with one address the later one is last.
    std::stable_sort(FCells.begin(), FCells.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
    std::vector<Cell> unique;
    unique.reserve(FCells.size());
    for (const Cell& cell : FCells) {
        if (!unique.empty() && unique.back().key == cell.key) unique.back() = cell;
        else unique.push_back(cell);
    }
    FCells = std::move(unique);
    FInOrder = true;
}

const SheetCells::Cell* SheetCells::Find(std::uint32_t row, std::uint32_t column) const {
    const std::uint64_t key = KeyOf(row, column);
    const auto found = std::lower_bound(FCells.begin(), FCells.end(), key,
                                        [](const Cell& cell, std::uint64_t k) { return cell.key < k; });
    return found != FCells.end() && found->key == key ? &*found : nullptr;
}

std::string_view SheetCells::Value(std::uint32_t row, std::uint32_t column) const {
    const Cell* cell = Find(row, column);
    return cell ? std::string_view(cell->value, cell->valueSize) : std::string_view();
}

std::string_view SheetCells::Text(std::uint32_t row, std::uint32_t column) const {
    const Cell* cell = Find(row, column);
    return cell ? std::string_view(cell->text, cell->textSize) : std::string_view();
}

}  // namespace tervona::batch::workbook
