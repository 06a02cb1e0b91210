#pragma once

#include <QRect>
#include <string>
#include <vector>

#include "batch/verify/reader_picture.h"

namespace tervona::verify::testing {

// A stacked symbol as libzint draws it, one element a module: its rows with
// the bars above, between and below them and zint's own quiet zones.
struct ModuleGrid {
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    void flip(int x, int y) {
        const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
        dark[i] = !dark[i];
    }
};

// What libzint makes of some bytes (in data mode) for a symbology.
ModuleGrid zintGrid(int symbology, const std::string& bytes);

// The rows of the symbol without the bars around them, in modules.
QRect rowsBox(const ModuleGrid& grid);

// The grid drawn at `pixelsAcross` x `pixelsDown` pixels a module (not
// necessarily whole: a label stretches its symbol into its square), framed
// by the reader picture's quiet zone of two modules.
GreyPicture drawGrid(const ModuleGrid& grid, double pixelsAcross, double pixelsDown);

// The grid as a printer's dots show it: each dot dark when the symbol
// covers at least half of it, at `dotsAcross` x `dotsDown` dots a module,
// with the same quiet zone.
GreyPicture printedDots(const ModuleGrid& grid, double dotsAcross, double dotsDown);

// A box of the grid in pixels of a picture drawGrid made.
QRect pictureBox(const QRect& modules, double pixelsAcross, double pixelsDown);

// A box of a picture after it is turned clockwise `turns` times.
QRect turnedBox(QRect box, int width, int height, int turns);

}  // namespace tervona::verify::testing
