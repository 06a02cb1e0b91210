/*
 * Makes the pictures the Code One reader tests feed in. zintCodeOne encodes bytes with libzint and
 * samples zint's raster back to one dark flag per module. drawStretched, drawSymbol and
 * printerDots paint those Modules as grey pictures, 0 for dark and 255 for light, inside a light
 * quiet zone. turned rotates a finished picture. Tests chain them as zintCodeOne, then one of the
 * drawers, then an optional turn, then the reader.
 */
#include "tests/batch/verify/code_one_pictures.h"

#include <zint.h>

#include <cmath>

#include "encode/zint_symbol.h"

namespace tervona::verify::testing {

Modules zintCodeOne(const std::string& bytes, int version) {
    encode::ZintSymbol symbol = encode::createZintSymbol();
    symbol->option_2 = version;
    const encode::ModuleBitmap raster = encode::encodeWithZint(*symbol, BARCODE_CODEONE, bytes);
    Modules modules{symbol->width, symbol->rows, {}};
    modules.dark.resize(std::size_t(modules.columns) * std::size_t(modules.rows));
    // zint draws every module as a block of `across` x `down` pixels. Reading the top-left pixel
    // of each block recovers the module.
    const int across = raster.width() / modules.columns, down = raster.height() / modules.rows;
    for (int y = 0; y < modules.rows; ++y)
        for (int x = 0; x < modules.columns; ++x)
            modules.dark[std::size_t(y) * std::size_t(modules.columns) + std::size_t(x)] =
                raster.isDark(x * across, y * down);
    return modules;
}

GreyPicture drawStretched(const Modules& symbol, int width, int height, int quiet) {
    GreyPicture picture{width + 2 * quiet, height + 2 * quiet, {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (symbol.at(x * symbol.columns / width, y * symbol.rows / height))
                picture.pixels[std::size_t(y + quiet) * std::size_t(picture.width) + std::size_t(x + quiet)] = 0;
    return picture;
}

GreyPicture drawSymbol(const Modules& symbol, int pixels) {
    return drawStretched(symbol, symbol.columns * pixels, symbol.rows * pixels, 2 * pixels);
}

GreyPicture printerDots(const Modules& symbol, double across, double down) {
    const int quietX = int(std::ceil(2 * across)), quietY = int(std::ceil(2 * down));
    const int width = int(std::ceil(symbol.columns * across)), height = int(std::ceil(symbol.rows * down));
    GreyPicture picture{width + 2 * quietX, height + 2 * quietY, {}};
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), 255);
    // Each printer dot is sampled at a 4 x 4 grid of points, 16 in all.
    constexpr int kSamples = 4;  // per dot and direction
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // The sample's place inside dot x, converted to a module column by dividing by
                    // the pitch. With `across` 2.5, dot 3 sample 0 lies at 3.125 and maps to
                    // column 1.
                    const int column = int((x + (sx + 0.5) / kSamples) / across);
                    const int row = int((y + (sy + 0.5) / kSamples) / down);
                    // Samples that land in the rounded-up margin past the last column or row count
                    // as light.
                    covered += column < symbol.columns && row < symbol.rows && symbol.at(column, row);
                }
            // The dot is dark when at least 8 of its 16 samples fall on dark modules.
            if (2 * covered >= kSamples * kSamples)
                picture.pixels[std::size_t(y + quietY) * std::size_t(picture.width) + std::size_t(x + quietX)] = 0;
        }
    return picture;
}

GreyPicture turned(const GreyPicture& picture, int quarters) {
    GreyPicture result = picture;
    // quarters % 4 makes 4 the same as no turn; a negative count runs no turn at all.
    for (int q = 0; q < quarters % 4; ++q) {
        // Each quarter turn swaps width and height. The pixel count is unchanged, so the new
        // buffer takes the old size.
        GreyPicture next{result.height, result.width, std::vector<std::uint8_t>(result.pixels.size())};
        for (int y = 0; y < next.height; ++y)
            for (int x = 0; x < next.width; ++x)
                next.pixels[std::size_t(y) * std::size_t(next.width) + std::size_t(x)] = result.at(y, result.height - 1 - x);
        result = std::move(next);
    }
    return result;
}

}  // namespace tervona::verify::testing
