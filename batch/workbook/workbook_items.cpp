/*
 * Turns the leading rows of a sheet into batch items. A row counts while its columns 1 and 2 both
 * hold a value. ItemCounter carries that scan across slices in next_ and ended_, noting the first
 * copies cell that copiesOfCell rejects. The free functions then read the counted rows' displayed
 * texts, trimming the content and rewriting its line breaks.
 */
#include "batch/workbook/workbook_items.h"

#include <algorithm>
#include <charconv>

namespace tervona::batch::workbook {
namespace {

bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; }

}  // namespace

void ItemCounter::add(const SheetCells& slice) {
    while (!ended_) {
        if (slice.value(next_, 1).empty() || slice.value(next_, 2).empty()) {
            // A row past this slice may still come in the next one.
            ended_ = next_ <= slice.lastRow();
            return;
        }
        const std::string_view copies = slice.text(next_, 4);
        if (!badRow_ && !copiesOfCell(copies)) {
            badRow_ = next_;
            badText_ = std::string(copies);
        }
        ++next_;
    }
}

std::size_t countWorkbookItems(const SheetCells& cells) {
    ItemCounter counter;
    counter.add(cells);
    return counter.count();
}

std::string contentOfCell(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlankOrControl(text[first])) ++first;
    while (last > first && isBlankOrControl(text[last - 1])) --last;
    std::string content;
    content.reserve(last - first);
    for (std::size_t i = first; i < last; ++i) {
        // Skipping to the LF of a CR LF pair yields one break, so "a\r\nb", "a\nb" and "a\rb" all
        // give a, CR LF, b.
        if (text[i] == '\r' && i + 1 < last && text[i + 1] == '\n') ++i;
        if (text[i] == '\r' || text[i] == '\n') content += "\r\n";
        else content += text[i];
    }
    return content;
}

std::optional<int> copiesOfCell(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlankOrControl(text[first])) ++first;
    while (last > first && isBlankOrControl(text[last - 1])) --last;
    // A cell holding only blanks counts as empty and asks for one copy.
    if (first == last) return 1;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    // Digits only: from_chars would take a sign, and "3.0" or "1e3" is not a count.
    if (!std::all_of(begin, end, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    int copies = 0;
    const auto [stop, error] = std::from_chars(begin, end, copies);
    // from_chars reports overflow as an error, so a very long run of digits is refused just as
    // 10000 is.
    if (error != std::errc() || stop != end || copies > kMaxCopies) return std::nullopt;
    return copies;
}

WorkbookItem workbookItemAt(const SheetCells& cells, std::size_t k) {
    // Item k lies in row k, since items start at row 1.
    const auto row = static_cast<std::uint32_t>(k);
    return {contentOfCell(cells.text(row, 1)), std::string(cells.text(row, 2)), std::string(cells.text(row, 3)),
            std::string(cells.text(row, 4))};
}

std::vector<WorkbookItem> workbookItems(const SheetCells& cells) {
    const std::size_t count = countWorkbookItems(cells);
    std::vector<WorkbookItem> items;
    items.reserve(count);
    for (std::size_t k = 1; k <= count; ++k) items.push_back(workbookItemAt(cells, k));
    return items;
}

}  // namespace tervona::batch::workbook
