#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "batch/verify/reader_picture.h"
#include "encode/module_bitmap.h"

namespace tervona::verify {

// Grades of a print quality parameter, F (0) to A (4).
enum class Grade { F = 0, D = 1, C = 2, B = 3, A = 4 };

// "A" to "F".
QString gradeLetter(Grade grade);

// The list "最低等级" (A, B, C, D) by position; a stored position outside it
// (a damaged settings file) is D, the default.
inline constexpr int kDefaultMinimumGradePosition = 3;
Grade minimumGradeAt(int position);

struct GradedParameter {
    const char* name;  // symbol-contrast, modulation, axial-nonuniformity,
                       // grid-nonuniformity, fixed-pattern-damage, unused-error-correction
    Grade grade = Grade::F;
    double value = 0;
};

struct QualityGrade {
    std::vector<GradedParameter> parameters;  // in the order above
    Grade overall = Grade::F;                 // the lowest; F when the symbol did not decode
    // The first parameter graded `overall` (the one that fell short).
    const GradedParameter* lowest() const;
};

// Grades the symbol drawn in `box` of `picture` the way a verifier grades a
// print, in the spirit of ISO/IEC 15415, but measured against the module grid
// we encoded (`symbol`, any whole number of its pixels a module) instead of
// a grid guessed from the picture. Reflectance is the brightness of each
// module's middle third. `qrLevelL`: the symbol is one of our QR Codes (level
// L), whose fixed patterns and error correction capacity are known; for
// other symbols the outer modules count as the fixed pattern and a tenth of
// the modules as the capacity. `decoded`: the reader gave the content back.
QualityGrade gradeSymbol(const QImage& picture, const QRect& box, const encode::ModuleBitmap& symbol,
                         bool qrLevelL, bool decoded);
// The same, on the symbol's box as the label's reading back read it.
QualityGrade gradeSymbol(const GreyBox& box, const encode::ModuleBitmap& symbol, bool qrLevelL, bool decoded);

// The ideal module grid of a symbol bitmap (any whole number of its pixels
// a module), row after row, as every grade compares with it.
struct IdealModules {
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> dark;  // 1 where the module is dark
    bool at(int column, int row) const { return dark[std::size_t(row) * std::size_t(columns) + std::size_t(column)] != 0; }
};
IdealModules idealModules(const encode::ModuleBitmap& symbol);

// The grade of a measure by the lower bounds of A, B, C and D (more is
// better) or by their upper bounds (less is better).
Grade gradeAtLeast(double value, double a, double b, double c, double d);
Grade gradeAtMost(double value, double a, double b, double c, double d);

}  // namespace tervona::verify
