// Damaged stacked symbols (Code 16K, Code 49) read as made or not at all:
// characters replaced by others, rows cut away, a lone start pattern, noise.
#include <gtest/gtest.h>
#include <zint.h>

#include <functional>
#include <random>
#include <string>

#include "batch/verify/code16k_reader.h"
#include "batch/verify/code49_reader.h"
#include "tests/batch/verify/stacked_pictures.h"

namespace tervona::verify {
namespace {

using testing::ModuleGrid;

// Where a symbology puts its characters in a row, in modules from the row's
// left edge. Rows are ten modules high, the bar between two drawn over the
// top line of the lower one.
struct Layout {
    const char* name;
    int symbology;
    std::function<std::optional<FoundSymbol>(const GreyPicture&)> decode;
    int firstCharacter;
    int characterModules;
    int characters;
    int startModules;
    std::string content;
};

constexpr int kRowPitch = 10;
constexpr int kRowLines = 9;  // that every row has
constexpr int kPixels = 2;

const Layout kLayouts[] = {
    {"Code16k", BARCODE_CODE16K, decodeCode16k, 8, 11, 5, 7, "Damaged? Tervona 0123456789 lot-42 \xD6\xD0"},
    {"Code49", BARCODE_CODE49, decodeCode49, 2, 16, 4, 2, "DAMAGED? TERVONA 0123456789 LOT-42"},
};

std::string nameOf(const Layout& layout) { return layout.name; }

struct Symbol {
    ModuleGrid grid;
    QRect rows;
    int rowCount;
};

Symbol symbolOf(const Layout& layout) {
    Symbol symbol{testing::zintGrid(layout.symbology, layout.content), {}, 0};
    symbol.rows = testing::rowsBox(symbol.grid);
    symbol.rowCount = symbol.rows.height() / kRowPitch;
    return symbol;
}

// The first line of a row below the bar above it.
int rowTop(const Symbol& symbol, int row) { return symbol.rows.top() + row * kRowPitch + (row > 0 ? 1 : 0); }

// Copies the character at (fromRow, fromIndex) over the one at (row, index).
void copyCharacter(const Layout& layout, Symbol& symbol, int fromRow, int fromIndex, int row, int index) {
    const int width = layout.characterModules;
    const int from = symbol.rows.left() + layout.firstCharacter + fromIndex * width;
    const int to = symbol.rows.left() + layout.firstCharacter + index * width;
    for (int line = 0; line < kRowLines; ++line)
        for (int m = 0; m < width; ++m)
            if (symbol.grid.at(from + m, rowTop(symbol, fromRow) + line) != symbol.grid.at(to + m, rowTop(symbol, row) + line))
                symbol.grid.flip(to + m, rowTop(symbol, row) + line);
}

// Paints the area white, as far as it lies in the grid.
void whiten(ModuleGrid& grid, const QRect& area) {
    const QRect inside = area.intersected(QRect(0, 0, grid.width, grid.height));
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (grid.at(x, y)) grid.flip(x, y);
}

class Damage : public ::testing::TestWithParam<Layout> {};

TEST_P(Damage, UndamagedReads) {
    const Symbol symbol = symbolOf(GetParam());
    const std::optional<FoundSymbol> found = GetParam().decode(testing::drawGrid(symbol.grid, kPixels, kPixels));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, GetParam().content);
}

// One to three characters replaced by characters from elsewhere in the
// symbol: each row still reads, the checks must catch the change.
TEST_P(Damage, ReplacedCharactersNeverReadWrong) {
    const Layout& layout = GetParam();
    std::mt19937 random(1234);
    int caught = 0;
    for (int trial = 0; trial < 60; ++trial) {
        Symbol symbol = symbolOf(layout);
        std::uniform_int_distribution<int> row(0, symbol.rowCount - 1), index(0, layout.characters - 1);
        const int replaced = 1 + trial % 3;
        for (int i = 0; i < replaced; ++i) copyCharacter(layout, symbol, row(random), index(random), row(random), index(random));
        const std::optional<FoundSymbol> found = layout.decode(testing::drawGrid(symbol.grid, kPixels, kPixels));
        if (found) EXPECT_EQ(found->bytes, layout.content) << "trial " << trial;
        else ++caught;
    }
    EXPECT_GT(caught, 30);
}

// A spot over a few lines of a row: the other lines of the row outvote it.
TEST_P(Damage, SpotOnAFewLinesReadsRight) {
    const Layout& layout = GetParam();
    Symbol symbol = symbolOf(layout);
    for (int row = 0; row < symbol.rowCount; ++row) {
        const int x = symbol.rows.left() + layout.firstCharacter + (row % layout.characters) * layout.characterModules + 3;
        for (int line = 2; line < 5; ++line)
            for (int m = 0; m < 4; ++m) symbol.grid.flip(x + m, rowTop(symbol, row) + line);
    }
    const std::optional<FoundSymbol> found = layout.decode(testing::drawGrid(symbol.grid, kPixels, kPixels));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->bytes, layout.content);
}

TEST_P(Damage, CutSymbolNeverReads) {
    const Layout& layout = GetParam();
    const Symbol whole = symbolOf(layout);
    const QRect& rows = whole.rows;
    const int lastTop = rowTop(whole, whole.rowCount - 1);
    const QRect cuts[] = {
        QRect(0, lastTop, whole.grid.width, whole.grid.height - lastTop),           // the last row
        QRect(0, 0, whole.grid.width, rows.top() + kRowPitch),                      // the first row
        QRect(rows.right() - rows.width() / 6, 0, rows.width() / 6 + 2, whole.grid.height),  // the right end
        QRect(0, 0, rows.left() + layout.startModules + 2, whole.grid.height),      // the start patterns
    };
    for (const QRect& cut : cuts) {
        Symbol symbol = whole;
        whiten(symbol.grid, cut);
        EXPECT_FALSE(layout.decode(testing::drawGrid(symbol.grid, kPixels, kPixels)).has_value());
    }
}

TEST_P(Damage, LoneStartPatternNeverReads) {
    const Layout& layout = GetParam();
    Symbol symbol = symbolOf(layout);
    whiten(symbol.grid, QRect(symbol.rows.left() + layout.startModules, 0, symbol.grid.width, symbol.grid.height));
    EXPECT_FALSE(layout.decode(testing::drawGrid(symbol.grid, kPixels, kPixels)).has_value());
}

TEST_P(Damage, NoiseNeverReads) {
    std::mt19937 random(99);
    std::bernoulli_distribution dark(0.5);
    std::uniform_int_distribution<int> run(1, 8);
    for (int trial = 0; trial < 20; ++trial) {
        GreyPicture picture{240, 160, std::vector<std::uint8_t>(240 * 160, 255)};
        if (trial % 2 == 0) {
            for (auto& pixel : picture.pixels) pixel = dark(random) ? 0 : 255;
        } else {
            // Random bars, the same down every line: rows of a kind.
            std::vector<std::uint8_t> line;
            for (bool bar = false; int(line.size()) < picture.width; bar = !bar) line.insert(line.end(), std::size_t(run(random)), bar ? 0 : 255);
            for (int y = 0; y < picture.height; ++y)
                std::copy_n(line.begin(), picture.width, picture.pixels.begin() + std::ptrdiff_t(y) * picture.width);
        }
        EXPECT_FALSE(GetParam().decode(picture).has_value()) << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Symbologies, Damage, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
}  // namespace tervona::verify
