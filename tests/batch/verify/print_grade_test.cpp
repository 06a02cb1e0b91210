// The print quality grade of pictures with a known defect, against the
// module grid we encoded, and the numbers reading back measures on varied
// labels.
#include <gtest/gtest.h>

#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "batch/verify/print_grade.h"
#include "batch/verify/reader_picture.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/label_painter.h"
#include "tests/batch/verify/graded_parameter.h"
#include "label/picture_file.h"

namespace tervona::verify {
namespace {

using testing::parameter;

label::ComposedLabel compose(const QString& content, label::LabelSettings settings) {
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    return *label::composeLabel(content, settings, size, gap);
}

// A logo over the middle of a level-L symbol large enough for a central
// alignment pattern.
label::ComposedLabel logoOverLevelL() {
    QTemporaryDir dir;
    QImage black(64, 64, QImage::Format_RGB888);
    black.fill(Qt::black);
    label::LabelSettings settings;
    settings.cb_logo = true;
    settings.label_logo = label::writeLabelPicture(black, label::PictureType::Jpg, dir.filePath("logo"));
    settings.edt_size_w = settings.edt_size_h = "400";
    settings.edt_all_w = "420";
    return compose(QString(200, QChar('7')) + "ABC", settings);
}

// The symbol drawn at 10 pixels from the edges, each module 5 pixels wide,
// or 3 and 6 pixels in turn when `uneven`.
struct StretchedSymbol {
    QImage picture;
    QRect box;
};

StretchedSymbol stretch(const encode::ModuleBitmap& grid, bool uneven) {
    std::vector<int> edges{10};
    for (int i = 0; i < grid.width(); ++i) edges.push_back(edges.back() + (uneven ? (i % 2 ? 6 : 3) : 5));
    QImage picture(edges.back() + 10, edges.back() + 10, QImage::Format_RGB888);
    picture.fill(Qt::white);
    for (int row = 0; row < grid.height(); ++row)
        for (int column = 0; column < grid.width(); ++column)
            if (grid.isDark(column, row))
                for (int y = edges[row]; y < edges[row + 1]; ++y)
                    for (int x = edges[column]; x < edges[column + 1]; ++x) picture.setPixel(x, y, 0);
    return {picture, QRect(QPoint(10, 10), QPoint(edges.back() - 1, edges.back() - 1))};
}

QualityGrade gradeOf(const label::ComposedLabel& made) {
    return gradeSymbol(made.image, made.symbolBox, made.parts.symbol, true, true);
}

TEST(PrintGrade, CleanDefaultLabelIsAInEveryParameter) {
    const QualityGrade grade = gradeOf(compose("GRADE-ME", {}));
    ASSERT_EQ(grade.parameters.size(), 6u);
    for (const GradedParameter& p : grade.parameters) EXPECT_EQ(p.grade, Grade::A) << p.name << " " << p.value;
    EXPECT_EQ(grade.overall, Grade::A);
}

// Lighter palette colours fall in symbol contrast.
struct ContrastCase {
    int grey;
    Grade expected;
};

class PaletteContrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(PaletteContrast, LighterColoursFallInSymbolContrast) {
    label::LabelSettings settings;
    settings.paletteColour = {GetParam().grey, GetParam().grey, GetParam().grey};
    const QualityGrade grade = gradeOf(compose("GRADE-ME", settings));
    EXPECT_EQ(parameter(grade, "symbol-contrast").grade, GetParam().expected)
        << parameter(grade, "symbol-contrast").value;
    EXPECT_EQ(grade.overall, GetParam().expected);
    EXPECT_STREQ(grade.lowest()->name, "symbol-contrast");
}

INSTANTIATE_TEST_SUITE_P(Greys, PaletteContrast, ::testing::Values(
    ContrastCase{60, Grade::A},    // contrast 0.76
    ContrastCase{100, Grade::B},   // 0.61
    ContrastCase{140, Grade::C},   // 0.45
    ContrastCase{180, Grade::D},   // 0.29
    ContrastCase{220, Grade::F})); // 0.14

// A logo over the middle of a level-L symbol large enough for a central
// alignment pattern: the pattern is damaged and much of the little that
// level L corrects is used up.
TEST(PrintGrade, LogoOverALevelLSymbolFallsInFixedPatternAndErrorCorrection) {
    const label::ComposedLabel made = logoOverLevelL();
    ASSERT_GE(made.parts.symbol.width(), 45);  // version 7 or more
    const QualityGrade grade = gradeOf(made);
    EXPECT_LT(parameter(grade, "fixed-pattern-damage").grade, Grade::A)
        << parameter(grade, "fixed-pattern-damage").value;
    EXPECT_LT(parameter(grade, "unused-error-correction").grade, Grade::A)
        << parameter(grade, "unused-error-correction").value;
    EXPECT_EQ(parameter(grade, "symbol-contrast").grade, Grade::A);
}

// Modules stretched unevenly (3 and 6 pixels in turn) fall in grid
// nonuniformity; evenly stretched ones do not.
TEST(PrintGrade, UnevenStretchFallsInGridNonuniformity) {
    const encode::ModuleBitmap grid = compose("GRADE-ME", {}).parts.symbol;
    for (const bool uneven : {false, true}) {
        const StretchedSymbol stretched = stretch(grid, uneven);
        const QualityGrade grade = gradeSymbol(stretched.picture, stretched.box, grid, true, true);
        const GradedParameter& spread = parameter(grade, "grid-nonuniformity");
        if (uneven) {
            EXPECT_EQ(spread.grade, Grade::F) << spread.value;
            EXPECT_EQ(grade.overall, Grade::F);
        } else {
            EXPECT_EQ(spread.grade, Grade::A) << spread.value;
        }
    }
}

// A symbol drawn by the painter into a box of `side` pixels, on white with
// a margin of 8 pixels: modules of a whole number of pixels, or, where
// `side` is no multiple of the modules, of two widths one pixel apart.
StretchedSymbol painted(const encode::ModuleBitmap& grid, int side) {
    QImage picture(side + 16, side + 16, QImage::Format_RGB888);
    picture.fill(Qt::white);
    const QRect box(8, 8, side, side);
    label::drawSymbol(picture, grid, box, qRgb(0, 0, 0));
    return {picture, box};
}

// A printer's 2 and 3 dots a module (a 318-character Data Matrix on 20, 22
// and 25 mm at 203 dpi; a QR Code on a few sizes) grade
// as the same grid drawn at whole modules: the grade reads each module where
// the painter put it, and the pixel the painter adds to some modules is the
// grid, not a fault of it.
TEST(PrintGrade, ModulesOfTwoWidthsGradeAsWholeModules) {
    label::LabelSettings dataMatrix;
    dataMatrix.cb_codetype = 7;
    const struct {
        const char* name;
        encode::ModuleBitmap grid;
        bool qrLevelL;
    } symbols[] = {
        {"DataMatrix", compose(QString(318, QChar('7')).replace(100, 100, QString(100, QChar('x'))), dataMatrix)
                           .parts.symbol, false},
        {"QrCode", compose("GRADE-ME-AT-PRINTER-DOTS", {}).parts.symbol, true},
    };
    for (const auto& symbol : symbols) {
        const int modules =
            int(symbol.grid.width() / labelPixelsPerModule(symbol.grid, QSize(symbol.grid.width(), symbol.grid.height())));
        const QualityGrade whole = [&] {
            const StretchedSymbol drawn = painted(symbol.grid, 3 * modules);
            return gradeSymbol(drawn.picture, drawn.box, symbol.grid, symbol.qrLevelL, true);
        }();
        ASSERT_EQ(whole.overall, Grade::A) << symbol.name;
        // 20, 22 and 25 mm at 203 dpi, and from just over two to just under three pixels a module.
        for (const int side : {159, 175, 199, 2 * modules + 1, 5 * modules / 2, 3 * modules - 1}) {
            const StretchedSymbol drawn = painted(symbol.grid, side);
            const QualityGrade grade = gradeSymbol(drawn.picture, drawn.box, symbol.grid, symbol.qrLevelL, true);
            for (std::size_t i = 0; i < grade.parameters.size(); ++i)
                EXPECT_EQ(grade.parameters[i].grade, whole.parameters[i].grade)
                    << symbol.name << " in " << side << " pixels: " << grade.parameters[i].name << " "
                    << grade.parameters[i].value;
        }
    }
}

// "最低等级" as the batch panel lists it, A first.
TEST(PrintGrade, MinimumGradeComesFromItsPlaceInTheList) {
    EXPECT_EQ(minimumGradeAt(3), Grade::D);
    EXPECT_EQ(minimumGradeAt(0), Grade::A);
    EXPECT_EQ(minimumGradeAt(99), Grade::D);
    EXPECT_EQ(minimumGradeAt(-1), Grade::D);
}

// A symbol the reader could not decode is F whatever its measures.
TEST(PrintGrade, FailedDecodeIsF) {
    const label::ComposedLabel made = compose("GRADE-ME", {});
    EXPECT_EQ(gradeSymbol(made.image, made.symbolBox, made.parts.symbol, true, false).overall, Grade::F);
}

// The numbers reading back measures on varied labels stay exactly what they
// were when each measure read every pixel through a bounds-checked path:
// the label pixels a module, the reader's picture and every grade value,
// bit for bit, so that `tervona-cli grade` and the run report do not change.
// A picture to grade: the picture, where the symbol is in it, the symbol we
// encoded, and whether it is our QR Code.
struct Graded {
    QImage picture;
    QRect box;
    encode::ModuleBitmap symbol;
    bool qrLevelL = true;
};

Graded asComposed(const label::ComposedLabel& made, bool qrLevelL = true) {
    return {made.image, made.symbolBox, made.parts.symbol, qrLevelL};
}

Graded defaultLabel() { return asComposed(compose("GRADE-ME", {})); }

Graded greyPalette() {
    label::LabelSettings settings;
    settings.paletteColour = {140, 140, 140};
    return asComposed(compose("ABC0000000000001", settings));
}

Graded logoOverTheSymbol() { return asComposed(logoOverLevelL()); }

Graded dataMatrix() {
    label::LabelSettings settings;
    settings.cb_codetype = 7;  // Data Matrix, drawn by zint
    return asComposed(compose("DATAMATRIX-0042", settings), false);
}

// The default label cut off right after its symbol: the symbol's last
// pixel is the picture's last, and every measure gives what it gives on the
// whole label.
Graded symbolInTheCorner() {
    const label::ComposedLabel made = compose("GRADE-ME", {});
    const QRect box = made.symbolBox;
    return {made.image.copy(0, 0, box.right() + 1, box.bottom() + 1), box, made.parts.symbol, true};
}

// The default label shrunk smoothly to 0.64, as onto a 203 dpi label: grey
// module edges and a pitch of no whole number of pixels.
Graded smoothlyShrunk() {
    const label::ComposedLabel made = compose("ABC0000000000001", {});
    const QSize size = made.image.size() * 0.64;
    return {made.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
            label::symbolBoxAtSize(made, size), made.parts.symbol, true};
}

// The label enlarged smoothly by 1.37 under a shadow that darkens it from
// left to right: every module a different grey.
Graded shadedAndEnlarged() {
    const label::ComposedLabel made = compose("ABC0000000000001", {});
    const QSize size = made.image.size() * 1.37;
    QImage picture = made.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    QLinearGradient shadow(0, 0, size.width(), 0);
    shadow.setColorAt(0, QColor(0, 0, 0, 0));
    shadow.setColorAt(1, QColor(40, 20, 0, 150));
    painter.fillRect(picture.rect(), shadow);
    painter.end();
    return {picture, label::symbolBoxAtSize(made, size), made.parts.symbol, true};
}

// A black-and-white page (one byte a pixel) cut off through the symbol: the
// part of the box past the page's edge reads as white paper.
Graded greyPageCutOff() {
    const label::ComposedLabel made = compose("GRADE-ME", {});
    const QImage grey = made.image.convertToFormat(QImage::Format_Grayscale8);
    return {grey.copy(0, 0, made.symbolBox.right() - 30, grey.height()), made.symbolBox, made.parts.symbol, true};
}

Graded unevenlyStretched() {
    const encode::ModuleBitmap grid = compose("GRADE-ME", {}).parts.symbol;
    const StretchedSymbol stretched = stretch(grid, true);
    return {stretched.picture, stretched.box, grid, true};
}

// 64-bit FNV-1a of the reader picture's size and pixels.
std::uint64_t fingerprint(const GreyPicture& picture) {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (int v : {picture.width, picture.height})
        for (int shift = 0; shift < 32; shift += 8) add(std::uint8_t(v >> shift));
    for (std::uint8_t p : picture.pixels) add(p);
    return hash;
}

struct ValuesCase {
    const char* name;
    Graded (*make)();
    double pixelsPerModule;
    std::uint64_t readerPicture;
    double values[6];  // in the order of the grade's parameters
    const char* grades;  // the six letters, then the overall one
};

const ValuesCase kCases[] = {
    {"DefaultLabel", defaultLabel, 9.5238095238095237, 0xbde6cbfc8e903389ull, {1, 1, 0, 0, 0, 1}, "AAAAAAA"},
    {"SymbolInTheCorner", symbolInTheCorner, 9.5238095238095237, 0xbde6cbfc8e903389ull, {1, 1, 0, 0, 0, 1}, "AAAAAAA"},
    {"GreyPalette", greyPalette, 9.5238095238095237, 0x1bb694d9eadb0f53ull, {0.4509803921568627, 1, 0, 0, 0, 1}, "CAAAAAC"},
    {"LogoOverLevelL", logoOverTheSymbol, 8.8888888888888893, 0x58cab9a189d29eacull, {1, 1, 0, 0.67499999999999993, 8, 0.55000000000000004}, "AAAFFBF"},
    {"DataMatrix", dataMatrix, 12.5, 0xd90daeaed9baf577ull, {1, 1, 0, 0, 0, 1}, "AAAAAAA"},
    {"SmoothlyShrunk", smoothlyShrunk, 6.0952380952380949, 0x7495c9556b93dd00ull, {1, 1, 0, 0.328125, 0, 1}, "AAACAAC"},
    {"ShadedAndEnlarged", shadedAndEnlarged, 13, 0xc7809b221e1b6de2ull, {0.96000000000000008, 0.038478758169934478, 0, 0.30769230769230771, 0, 1}, "AFACAAF"},
    {"GreyPageCutOff", greyPageCutOff, 9.5238095238095237, 0xeea31da05bca7793ull, {1, 1, 0, 0.315, 14, 0}, "AAACFFF"},
    {"UnevenlyStretched", unevenlyStretched, 4.4285714285714288, 0xea0ea84c7615a043ull, {1, 0.33333333333333326, 0, 0.67741935483870963, 1, 1}, "ACAFBAF"},
};

void PrintTo(const ValuesCase& c, std::ostream* out) { *out << c.name; }

class ReadBackValues : public ::testing::TestWithParam<ValuesCase> {};

TEST_P(ReadBackValues, StayExactlyAsTheyWere) {
    const ValuesCase& c = GetParam();
    const Graded g = c.make();
    const double pixels = labelPixelsPerModule(g.symbol, g.box.size());
    const std::uint64_t reader = fingerprint(readerPicture(g.picture, g.box, readerScale(pixels), pixels));
    const QualityGrade grade = gradeSymbol(g.picture, g.box, g.symbol, g.qrLevelL, true);
    std::string letters;
    for (const GradedParameter& p : grade.parameters) letters += gradeLetter(p.grade).toStdString();
    letters += gradeLetter(grade.overall).toStdString();
    EXPECT_EQ(pixels, c.pixelsPerModule);
    EXPECT_EQ(reader, c.readerPicture);
    ASSERT_EQ(grade.parameters.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(grade.parameters[i].value, c.values[i]) << grade.parameters[i].name;
    EXPECT_EQ(letters, c.grades);
}

INSTANTIATE_TEST_SUITE_P(Labels, ReadBackValues, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::verify
