#pragma once

#include <string>
#include <vector>

#include "batch/verify/reader_picture.h"

namespace tervona::verify::testing {

// The modules of a PDF417 symbol libzint makes, row after row, without
// quiet zone; each symbol row one row of modules.
struct Pdf417Modules {
    int width = 0;
    int rows = 0;
    std::vector<bool> dark;
    bool at(int column, int row) const { return dark[std::size_t(row) * std::size_t(width) + std::size_t(column)]; }
    void set(int column, int row, bool value) { dark[std::size_t(row) * std::size_t(width) + std::size_t(column)] = value; }
};

// libzint's PDF417 of some bytes (taken as they are) at an error correction
// level (0 to 8, -1 for zint's choice) and a number of codeword columns (1
// to 30, 0 for zint's choice).
Pdf417Modules zintPdf417(const std::string& bytes, int level, int columns);

// The symbol drawn upright with the reader picture's quiet zone of two
// modules, each module `across` pixels wide and each symbol row `down`
// pixels high: a module's pixels are those whose middle falls in it, so
// modules of a fractional width come out a pixel wider or narrower in turn,
// as a label's square stretches them.
GreyPicture drawPdf417(const Pdf417Modules& symbol, double across, double down);

// The picture a printer's dots give: the symbol at `across` dots a module,
// each dot grey by how much of it the modules cover, then thresholded
// half-way as the printer's driver does.
GreyPicture printedPdf417(const Pdf417Modules& symbol, double across, double down);

// The picture turned clockwise by a quarter `turns` times.
GreyPicture turnedPicture(const GreyPicture& picture, int turns);

}  // namespace tervona::verify::testing
