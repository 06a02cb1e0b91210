#pragma once

#include <string>
#include <vector>

#include "batch/verify/reader_picture.h"

namespace tervona::verify::testing {

// The modules of a matrix symbol, row after row, without quiet zone.
struct Modules {
    int columns = 0;
    int rows = 0;
    std::vector<bool> dark;
    bool at(int column, int row) const { return dark[std::size_t(row) * std::size_t(columns) + std::size_t(column)]; }
    void flip(int column, int row) {
        const std::size_t i = std::size_t(row) * std::size_t(columns) + std::size_t(column);
        dark[i] = !dark[i];
    }
};

// What libzint makes of some bytes as Code One, as our labels ask for it
// (the version zint chooses: 0), or of version 1-8 (A-H).
Modules zintCodeOne(const std::string& bytes, int version = 0);

// The symbol drawn into `width` x `height` pixels (nearest module, so that
// columns and rows come out unevenly wide when the sizes are no multiple of
// the modules) inside a light quiet zone of `quiet` pixels.
GreyPicture drawStretched(const Modules& symbol, int width, int height, int quiet);

// The symbol at `pixels` a module, square, with a quiet zone of two modules.
GreyPicture drawSymbol(const Modules& symbol, int pixels);

// The symbol as a printer's dots after the threshold: drawn at a pitch of
// `across` x `down` dots a module (no whole numbers), each dot dark when
// modules cover at least half of it, with a quiet zone of two modules.
GreyPicture printerDots(const Modules& symbol, double across, double down);

// The picture turned clockwise by `quarters` quarter turns.
GreyPicture turned(const GreyPicture& picture, int quarters);

}  // namespace tervona::verify::testing
