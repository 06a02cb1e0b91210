/*
 * Builds test pictures of PDF417 symbols. zintPdf417 unpacks libzint's row bitmap into a flat
 * module grid. drawPdf417 paints that grid with sharp module edges, while printedPdf417 paints
 * each pixel dark by how much of it the dark modules cover. turnedPicture rotates either result.
 * Both painters start from blank's white canvas and offset the symbol by the same quiet zone on
 * every side.
 */
#include "tests/batch/verify/pdf417_pictures.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "encode/zint_symbol.h"

namespace tervona::verify::testing {

Pdf417Modules zintPdf417(const std::string& bytes, int level, int columns) {
    encode::ZintSymbol symbol = encode::createZintSymbol();
    symbol->option_1 = level;
    symbol->option_2 = columns;
    (void)encode::encodeWithZint(*symbol, BARCODE_PDF417, bytes);
    Pdf417Modules modules{symbol->width, symbol->rows, {}};
    modules.dark.resize(std::size_t(modules.width) * std::size_t(modules.rows));
    // libzint packs each row eight modules to a byte, lowest bit first, so column 10 is bit 2 of
    // byte 1.
    for (int row = 0; row < modules.rows; ++row)
        for (int column = 0; column < modules.width; ++column)
            modules.set(column, row, (symbol->encoded_data[row][column >> 3] >> (column & 7)) & 1);
    return modules;
}

namespace {

// The module of `count` modules of `size` pixels each that holds a pixel's
// middle; -1 outside them.
int moduleAt(double middle, double size, int count) {
    // floor rather than truncation keeps pixels just left of the symbol out of module 0: a middle
    // of -0.5 with size 2 gives -1.
    const int index = int(std::floor(middle / size));
    return index >= 0 && index < count ? index : -1;
}

GreyPicture blank(const Pdf417Modules& symbol, double across, double down) {
    // Both quiet zones come from `across`, so the top and bottom margins are two module widths,
    // not two row heights; at 2 pixels a module each margin is 4 pixels.
    const int quietX = int(std::lround(2 * across)), quietY = int(std::lround(2 * across));
    const int width = int(std::ceil(symbol.width * across)) + 2 * quietX;
    const int height = int(std::ceil(symbol.rows * down)) + 2 * quietY;
    return GreyPicture{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height), 255)};
}

}  // namespace

GreyPicture drawPdf417(const Pdf417Modules& symbol, double across, double down) {
    GreyPicture picture = blank(symbol, across, down);
    const int quietX = int(std::lround(2 * across)), quietY = quietX;
    for (int y = 0; y < picture.height; ++y) {
        // The pixel's middle, shifted into symbol coordinates.
        const int row = moduleAt(y - quietY + 0.5, down, symbol.rows);
        if (row < 0) continue;
        for (int x = 0; x < picture.width; ++x) {
            const int column = moduleAt(x - quietX + 0.5, across, symbol.width);
            if (column >= 0 && symbol.at(column, row))
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
        }
    }
    return picture;
}

GreyPicture printedPdf417(const Pdf417Modules& symbol, double across, double down) {
    GreyPicture picture = blank(symbol, across, down);
    const int quietX = int(std::lround(2 * across)), quietY = quietX;
    for (int y = 0; y < picture.height; ++y) {
        const int row = moduleAt(y - quietY + 0.5, down, symbol.rows);
        if (row < 0) continue;
        for (int x = 0; x < picture.width; ++x) {
            // The dot's cover: the dark share of [x, x + 1) in module units.
            const double from = (x - quietX) / across, to = (x + 1 - quietX) / across;
            double dark = 0;
            // Each module column overlapping the pixel adds its overlap. At 2.4 pixels a module,
            // with x - quietX = 3, the span is 1.25 to about 1.67, so only column 1 counts.
            for (int column = int(std::floor(from)); column < to; ++column) {
                if (column < 0 || column >= symbol.width || !symbol.at(column, row)) continue;
                dark += std::min<double>(to, column + 1) - std::max<double>(from, column);
            }
            // A pixel exactly half covered turns dark.
            if (dark / (to - from) >= 0.5)
                picture.pixels[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] = 0;
        }
    }
    return picture;
}

GreyPicture turnedPicture(const GreyPicture& picture, int turns) {
    GreyPicture out = picture;
    for (int t = 0; t < turns; ++t) {
        // Each quarter turn swaps width and height.
        GreyPicture next{out.height, out.width, std::vector<std::uint8_t>(out.pixels.size())};
        for (int y = 0; y < next.height; ++y)
            for (int x = 0; x < next.width; ++x)
                next.pixels[std::size_t(y) * std::size_t(next.width) + std::size_t(x)] = out.at(y, out.height - 1 - x);
        out = std::move(next);
    }
    return out;
}

}  // namespace tervona::verify::testing
