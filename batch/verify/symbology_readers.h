#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/verify/print_grade.h"
#include "batch/verify/reader_picture.h"
#include "batch/verify/symbol_reader.h"

namespace tervona::verify {

// How the print quality of a symbology's symbol is graded.
enum class GradeKind {
    OurQrCode,   // our QR encoder's symbols: level L, fixed patterns known
    Matrix,      // another two-dimensional matrix: the outer modules as its fixed pattern
    StackedRows, // rows of bars: scan profile of each row against the ideal rows
    Pdf417,      // as StackedRows, with codeword yield and unused error correction
};

using SymbolReader = std::optional<FoundSymbol> (*)(const GreyPicture& picture);

// What reads and grades one symbology. A symbology without a row can't be
// verified: verification says so and the completion message names it.
struct SymbologyReader {
    int zintSymbology;  // kOurQrEncoder for the entries our QR encoder draws
    SymbolReader read;
    GradeKind grade;
    int readerPixelsPerModule = kTargetPixelsPerModule;  // what the label is scaled to for the reader
    bool readsSmallModules = false;  // from one pixel a module: the label's pixels are not scaled up for it
    bool readsGs1 = true;            // reads FNC1 in first position and the fields' separators
};

inline constexpr int kOurQrEncoder = -1;

// The row of the symbology list's entry at `symbologyIndex` (no entry, -1,
// is our QR encoder's); nullptr when no reader here reads it.
const SymbologyReader* symbologyReader(int symbologyIndex);

// The captions of the list's entries no reader here reads, in list order.
std::vector<std::string> unverifiableSymbologies();

// The print quality grade of the symbol drawn in `box` by its kind: the
// matrix grade (print_grade.h) or the stacked one (stacked_grade.h), each
// against the ideal module grid `symbol`.
QualityGrade gradeOfKind(GradeKind kind, const GreyBox& box, const encode::ModuleBitmap& symbol, bool decoded);

}  // namespace tervona::verify
