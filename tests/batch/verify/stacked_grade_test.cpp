// The print quality grade of PDF417 symbols, clean and with known defects,
// against the rows we encoded.
#include "batch/verify/stacked_grade.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <QImage>
#include <QPainter>

#include "encode/zint_symbol.h"
#include "tests/batch/verify/graded_parameter.h"

namespace tervona::verify {
namespace {

using testing::parameter;

// libzint's PDF417 raster at level 4 (32 check codewords), 4 columns.
encode::ModuleBitmap pdf417Raster(const std::string& content) {
    encode::ZintSymbol symbol = encode::createZintSymbol();
    symbol->option_1 = 4;
    symbol->option_2 = 4;
    return encode::encodeWithZint(*symbol, BARCODE_PDF417, content);
}

// The raster drawn into a picture of `width` x `height` pixels as the
// label's painter draws it (pixel x shows raster pixel x times the raster's
// width over the picture's, rounded down), dark modules in `ink`.
QImage picture(const encode::ModuleBitmap& raster, int width, int height, QRgb ink = qRgb(0, 0, 0)) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, raster.isDark(x * raster.width() / width, y * raster.height() / height)
                                     ? ink
                                     : qRgb(255, 255, 255));
    return image;
}

QualityGrade grade(const QImage& image, const encode::ModuleBitmap& raster, bool decoded = true) {
    return gradeStackedSymbol(GreyBox(image, image.rect()), raster, true, decoded);
}

TEST(StackedGrade, CleanSymbolsAreAAtWholeAndStretchedScales) {
    const encode::ModuleBitmap raster = pdf417Raster("STACKED GRADE 0123456789");
    for (const auto& [width, height] : {std::pair{raster.width(), raster.height()}, {2 * raster.width(), 500},
                                        {200, 200}, {331, 157}}) {
        const QualityGrade graded = grade(picture(raster, width, height), raster);
        ASSERT_EQ(graded.parameters.size(), 6u);
        const char* names[] = {"symbol-contrast", "modulation", "decodability", "defects", "codeword-yield",
                               "unused-error-correction"};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(graded.parameters[i].name, std::string(names[i]));
        EXPECT_EQ(graded.overall, Grade::A) << width << " x " << height << ": " << graded.lowest()->name << " "
                                            << graded.lowest()->value;
    }
}

TEST(StackedGrade, KnownDefectsLowerTheirParameter) {
    const encode::ModuleBitmap raster = pdf417Raster("STACKED GRADE 0123456789");
    const int width = 3 * raster.width(), height = 2 * raster.height();
    // Grey ink: less contrast.
    EXPECT_EQ(parameter(grade(picture(raster, width, height, qRgb(130, 130, 130)), raster), "symbol-contrast").grade,
              Grade::C);
    // Codewords painted over: fewer codewords seen as encoded, error
    // correction used.
    QImage blotted = picture(raster, width, height);
    QPainter painter(&blotted);
    const double module = double(width) / raster.width();
    painter.fillRect(QRectF(34 * module, 0, 17 * 3 * module, height / 2.0), Qt::black);
    painter.end();
    const QualityGrade damaged = grade(blotted, raster);
    EXPECT_LT(parameter(damaged, "codeword-yield").value, 0.9);
    EXPECT_LT(parameter(damaged, "unused-error-correction").value, 1.0);
    EXPECT_LT(damaged.overall, Grade::A);
    // Not decoded: F whatever the measures.
    EXPECT_EQ(grade(picture(raster, width, height), raster, false).overall, Grade::F);
}

}  // namespace
}  // namespace tervona::verify
