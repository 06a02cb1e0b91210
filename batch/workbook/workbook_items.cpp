#include "batch/workbook/workbook_items.h"

#include <algorithm>
#include <charconv>

namespace tervona::batch::workbook {
namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

}  // namespace

void ItemCounter::Add(const SheetCells& slice) {
    while (!FEnded) {
        if (slice.Value(FNext, 1).empty() || slice.Value(FNext, 2).empty()) {
            // A row past this slice may still come in the next one.
            FEnded = FNext <= slice.LastRow();
            return;
        }
        const std::string_view copies = slice.Text(FNext, 4);
        if (!FBadRow && !CopiesOfCell(copies)) {
            FBadRow = FNext;
            FBadText = std::string(copies);
        }
        ++FNext;
    }
}

std::size_t CountWorkbookItems(const SheetCells& cells) {
    ItemCounter counter;
    counter.Add(cells);
    return counter.Count();
}

std::string ContentOfCell(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlankOrControl(text[first])) ++first;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    std::string content;
    content.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        if (text[i] == '\r' && i + 1 < last && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') content += "\r\n";
        else content += text[i];
    }
    return content;
}

std::optional<int> CopiesOfCell(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlankOrControl(text[first])) ++first;
    while (last > first && IsBlankOrControl(text[last - 1])) --last;
    if (first == last) return 1;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    // Digits only: from_chars would take a sign, and "3.0" or "1e3" is not a count.
    if (!std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int copies = 0;
    const auto [stop, error] = std::from_chars(begin, end, copies);
    if (error != std::errc() || stop != end || copies > kMaxCopies) return std::nullopt;
    return copies;
}

WorkbookItem WorkbookItemAt(const SheetCells& cells, std::size_t k) {
    const auto row = static_cast<std::uint32_t>(k);
    return {ContentOfCell(cells.Text(row, 1)), std::string(cells.Text(row, 2)), std::string(cells.Text(row, 3)),
            std::string(cells.Text(row, 4))};
}

std::vector<WorkbookItem> WorkbookItems(const SheetCells& cells) {
    const std::size_t count = CountWorkbookItems(cells);
    std::vector<WorkbookItem> items;
    items.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) items.push_back(WorkbookItemAt(cells, k));
    return items;
}

}  // namespace tervona::batch::workbook
