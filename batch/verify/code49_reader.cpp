#include "batch/verify/code49_reader.h"

#include <array>
#include <map>

#include "batch/verify/code49_patterns.h"
#include "batch/verify/code49_text.h"
#include "batch/verify/stacked_rows.h"

namespace tervona::verify {
namespace {

// A row: start bar and space of a module each, four characters (8 elements,
// 16 modules each) and a stop bar of four modules.
constexpr int kRowElements = 2 + 4 * 8 + 1;
constexpr int kRowModules = 70;
constexpr int kWords = 4;
constexpr int kMaxRows = 8;
// The place the last row is read at until the row count is known.
constexpr int kLastRow = kMaxRows - 1;

// The parities of the characters of rows 1 to 7 but the last (bit 3 the
// first character, set for odd); the last row's are all even.
constexpr std::array<int, 7> kRowParities = {0b1001, 0b0101, 0b1100, 0b0011, 0b1010, 0b0110, 0b1111};
constexpr int kLastRowParity = 0;

// Check character weights, the X, Y and Z checks' by character position.
constexpr std::array<int, 32> kXWeights = {1,  9,  31, 26, 2,  12, 17, 23, 37, 18, 22, 6,  27, 44, 15, 43,
                                           39, 11, 13, 5,  41, 33, 36, 8,  4,  32, 3,  19, 40, 25, 29, 10};
constexpr std::array<int, 32> kYWeights = {9,  31, 26, 2,  12, 17, 23, 37, 18, 22, 6,  27, 44, 15, 43, 39,
                                           11, 13, 5,  41, 33, 36, 8,  4,  32, 3,  19, 40, 25, 29, 10, 24};
constexpr std::array<int, 32> kZWeights = {31, 26, 2,  12, 17, 23, 37, 18, 22, 6,  27, 44, 15, 43, 39, 11,
                                           13, 5,  41, 33, 36, 8,  4,  32, 3,  19, 40, 25, 29, 10, 24, 30};

struct Character {
    int value;
    bool odd;
};

const std::map<std::uint64_t, Character>& characters() {
    static const std::map<std::uint64_t, Character> byWidths = [] {
        std::map<std::uint64_t, Character> table;
        for (int v = 0; v < 2401; ++v) {
            table.emplace(kCode49EvenPatterns[v], Character{v, false});
            table.emplace(kCode49OddPatterns[v], Character{v, true});
        }
        return table;
    }();
    return byWidths;
}

// The row's place from its parities: 0-6, or kLastRow for the last row.
std::optional<int> placeOf(int parities) {
    if (parities == kLastRowParity) return kLastRow;
    for (int row = 0; row < int(kRowParities.size()); ++row)
        if (kRowParities[std::size_t(row)] == parities) return row;
    return std::nullopt;
}

// A row's values are its eight characters 0-48, two to a symbol character;
// the last is the row's check, the sum of the others modulo 49.
std::optional<RowRead> decodeRow(const int* widths, int left) {
    int total = 0;
    for (int i = 0; i < kRowElements; ++i) total += widths[i];
    if (total < kRowModules) return std::nullopt;
    const std::optional<std::vector<int>> modules = elementModules(widths, kRowElements, kRowModules, 6);
    if (!modules) return std::nullopt;
    const int* m = modules->data();
    if (m[0] != 1 || m[1] != 1 || m[kRowElements - 1] != 4) return std::nullopt;
    RowRead read;
    int parities = 0, sum = 0;
    for (int w = 0; w < kWords; ++w) {
        const auto found = characters().find(patternKey(m + 2 + 8 * w, 8));
        if (found == characters().end()) return std::nullopt;
        parities = parities << 1 | int(found->second.odd);
        read.values.push_back(found->second.value / 49);
        read.values.push_back(found->second.value % 49);
    }
    for (int i = 0; i < 7; ++i) sum += read.values[std::size_t(i)];
    const std::optional<int> place = placeOf(parities);
    if (!place || sum % 49 != read.values[7]) return std::nullopt;
    read.row = *place;
    read.left = left;
    read.right = left + total;
    return read;
}

int word(const std::vector<int>& values, int w) { return values[std::size_t(2 * w)] * 49 + values[std::size_t(2 * w + 1)]; }

// The symbol check characters in the last row: Z (from seven rows) over the
// rows above, Y over those and the last row's first word, X over those and Y.
bool checksHold(const std::map<int, RowTally>& rows, int count) {
    const std::vector<int>& last = rows.at(count - 1).values;
    int x = last[6] * 20, y = last[6] * 16, z = last[6] * 38;
    int position = 0;
    for (int row = 0; row < count - 1; ++row)
        for (int w = 0; w < kWords; ++w, ++position) {
            const int value = word(rows.at(row).values, w);
            x += kXWeights[std::size_t(position)] * value;
            y += kYWeights[std::size_t(position)] * value;
            z += kZWeights[std::size_t(position)] * value;
        }
    if (count > 6 && word(last, 0) != z % 2401) return false;
    x += kXWeights[std::size_t(position)] * word(last, 0);
    y += kYWeights[std::size_t(position)] * word(last, 0);
    if (word(last, 1) != y % 2401) return false;
    x += kXWeights[std::size_t(position + 1)] * word(last, 1);
    return word(last, 2) == x % 2401;
}

std::optional<FoundSymbol> decodeUpright(const GreyPicture& picture) {
    std::map<int, RowTally> rows = readRows(picture, kRowElements, decodeRow);
    const auto lastRow = rows.find(kLastRow);
    if (lastRow == rows.end()) return std::nullopt;
    const int rowCode = lastRow->second.values[6];
    const int count = rowCode / 7 + 2;
    if (count > kMaxRows) return std::nullopt;
    if (count - 1 != kLastRow) {
        if (rows.count(count - 1)) return std::nullopt;
        rows.emplace(count - 1, lastRow->second);
        rows.erase(kLastRow);
    }
    const RowTally& top = rows.begin()->second;
    const int slack = 2 * (top.right - top.left) / kRowModules + 1;
    const std::optional<QRect> box = stackedBox(rows, count, slack);
    if (!box || !checksHold(rows, count)) return std::nullopt;
    std::vector<int> data;
    for (int row = 0; row < count - 1; ++row) data.insert(data.end(), rows.at(row).values.begin(), rows.at(row).values.begin() + 7);
    // Up to six rows, the last row's first word holds data.
    if (count <= 6) data.insert(data.end(), rows.at(count - 1).values.begin(), rows.at(count - 1).values.begin() + 2);
    const std::optional<std::string> bytes = code49Bytes(rowCode % 7, data);
    if (!bytes) return std::nullopt;
    return FoundSymbol{*bytes, *box, code49StartsWithFnc1(rowCode % 7, data)};
}

}  // namespace

std::optional<FoundSymbol> decodeCode49(const GreyPicture& picture) { return readAnyTurn(picture, decodeUpright); }

}  // namespace tervona::verify
