/*
 * Reads Code 16K symbols. decodeRow turns a run of 39 element widths into a numbered row of five
 * character values, and readRows gathers such rows from the picture into tallies keyed by row
 * number. decodeUpright then checks the row count, the stacking and both check characters before
 * code16kBytes turns the data values into bytes. Characters and end patterns are found by the
 * patternKey of their module widths; characterValues builds its reverse map once, on first use.
 * decodeCode16k runs the upright reader on each quarter turn through readAnyTurn.
 */
#include "batch/verify/code16k_reader.h"

#include <algorithm>
#include <array>
#include <map>

#include "batch/verify/code16k_text.h"
#include "batch/verify/stacked_rows.h"

namespace tervona::verify {
namespace {

// A row: start pattern (4 elements, 7 modules), a bar of one module, five
// characters (6 elements, 11 modules each) and the stop pattern.
constexpr int kRowElements = 4 + 1 + 5 * 6 + 4;
// A row's modules add up to 7 + 1 + 5 × 11 + 7 = 70.
constexpr int kRowModules = 70;
constexpr int kCharacters = 5;
constexpr int kMaxRows = 16;

// The widths of the 107 characters, the Code 128 set, by value.
constexpr std::array<int, 107> kCharacterWidths = {
    212222, 222122, 222221, 121223, 121322, 131222, 122213, 122312, 132212, 221213, 221312, 231212, 112232,
    122132, 122231, 113222, 123122, 123221, 223211, 221132, 221231, 213212, 223112, 312131, 311222, 321122,
    321221, 312212, 322112, 322211, 212123, 212321, 232121, 111323, 131123, 131321, 112313, 132113, 132311,
    211313, 231113, 231311, 112133, 112331, 132131, 113123, 113321, 133121, 313121, 211331, 231131, 213113,
    213311, 213131, 311123, 311321, 331121, 312113, 312311, 332111, 314111, 221411, 431111, 111224, 111422,
    121124, 121421, 141122, 141221, 112214, 112412, 122114, 122411, 142112, 142211, 241211, 221114, 413111,
    241112, 134111, 111242, 121142, 121241, 114212, 124112, 124211, 411212, 421112, 421211, 212141, 214121,
    412121, 111143, 111341, 131141, 114113, 114311, 411113, 411311, 113141, 114131, 311141, 411131, 211412,
    211214, 211232, 211133};

// The eight start and stop patterns; a row's start pattern is its number
// modulo 8, its stop pattern the same for rows 0-7 and 4 further on for
// rows 8-15.
constexpr std::array<int, 8> kEndWidths = {3211, 2221, 2122, 1411, 1132, 1231, 1114, 3112};

// The reverse of kCharacterWidths, built once in a function-local static, so each character lookup
// is a map search rather than a scan over 107 entries.
const std::map<std::uint64_t, int>& characterValues() {
    static const std::map<std::uint64_t, int> values = [] {
        std::map<std::uint64_t, int> byWidths;
        for (int v = 0; v < int(kCharacterWidths.size()); ++v) byWidths.emplace(kCharacterWidths[std::size_t(v)], v);
        return byWidths;
    }();
    return values;
}

std::optional<int> endPattern(const int* modules) {
    // The index of the matching end pattern, 0 to 7, is used both as the start number and as the
    // stop number.
    const auto it = std::find(kEndWidths.begin(), kEndWidths.end(), int(patternKey(modules, 4)));
    if (it == kEndWidths.end()) return std::nullopt;
    return int(it - kEndWidths.begin());
}

std::optional<RowRead> decodeRow(const int* widths, int left) {
    int total = 0;
    for (int i = 0; i < kRowElements; ++i) total += widths[i];
    // A row narrower than 70 pixels cannot give each module a pixel, so it is dropped before its
    // widths are rounded to modules.
    if (total < kRowModules) return std::nullopt;
    const std::optional<std::vector<int>> modules = elementModules(widths, kRowElements, kRowModules, 4);
    if (!modules) return std::nullopt;
    const int* m = modules->data();
    const std::optional<int> start = endPattern(m);
    // Element 4, between the start pattern and the first character, must be a single module;
    // anything else means this is not a row.
    if (!start || m[4] != 1) return std::nullopt;
    RowRead read;
    for (int c = 0; c < kCharacters; ++c) {
        const auto value = characterValues().find(patternKey(m + 5 + 6 * c, 6));
        if (value == characterValues().end()) return std::nullopt;
        read.values.push_back(value->second);
    }
    const std::optional<int> stop = endPattern(m + kRowElements - 4);
    if (!stop) return std::nullopt;
    // Start 3 with stop 3 makes row 3, and start 3 with stop 7 (3 + 4) makes row 11; any other
    // pair is rejected.
    if (*stop == *start) read.row = *start;
    else if (*stop == (*start + 4) % 8) read.row = *start + 8;
    else return std::nullopt;
    read.left = left;
    // The row's span in pixels, from its first element to the sum of all its widths further on, is
    // what the stacking check and the box use.
    read.right = left + total;
    return read;
}

// Both check characters: modulo 107 of the values weighted from 2 (first)
// and from 1 (second, which weighs the first check as well).
bool checksHold(const std::vector<int>& values) {
    // The last two values are the checks, and every value before them is weighted, the first
    // character included. For values a, b, c1, c2: c1 must be (2a + 3b) % 107 and c2 must be (a +
    // 2b + 3·c1) % 107.
    const std::size_t data = values.size() - 2;
    int first = 0, second = 0;
    for (std::size_t i = 0; i < data; ++i) {
        first += int(i + 2) * values[i];
        second += int(i + 1) * values[i];
    }
    first %= 107;
    // The first check is weighed as one more data character, at weight data + 1.
    second = (second + first * int(data + 1)) % 107;
    return values[data] == first && values[data + 1] == second;
}

std::optional<FoundSymbol> decodeUpright(const GreyPicture& picture) {
    const std::map<int, RowTally> rows = readRows(picture, kRowElements, decodeRow);
    const auto firstRow = rows.find(0);
    if (firstRow == rows.end()) return std::nullopt;
    const int first = firstRow->second.values[0];
    // The first character carries both the row count and the mode; for example, value 16 gives 16
    // / 7 + 2 = 4 rows and mode 16 % 7 = 2.
    const int count = first / 7 + 2;
    if (count > kMaxRows) return std::nullopt;
    const RowTally& top = firstRow->second;
    // The pixel slack allowed when stacking rows is about two modules of the top row; a row 140
    // pixels wide gives 2 × 140 / 70 + 1 = 5.
    const int slack = 2 * (top.right - top.left) / kRowModules + 1;
    const std::optional<QRect> box = stackedBox(rows, count, slack);
    if (!box) return std::nullopt;
    std::vector<int> values;
    // std::map iterates by row number, so the values run row 0, row 1 and so on in symbol order,
    // the order the checks weigh them in.
    for (const auto& [row, tally] : rows) values.insert(values.end(), tally.values.begin(), tally.values.end());
    if (!checksHold(values)) return std::nullopt;
    const std::optional<std::string> bytes =
        code16kBytes(first % 7, std::vector<int>(values.begin() + 1, values.end() - 2));
    if (!bytes) return std::nullopt;
    return FoundSymbol{*bytes, *box, code16kStartsWithFnc1(first % 7)};
}

}  // namespace

// The upright reader is tried at each quarter turn of the picture.
std::optional<FoundSymbol> decodeCode16k(const GreyPicture& picture) { return readAnyTurn(picture, decodeUpright); }

}  // namespace tervona::verify
