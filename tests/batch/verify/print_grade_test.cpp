// The print quality grade of pictures with a known defect, against the
// module grid we encoded.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "batch/verify/print_grade.h"
#include "label/label_composer.h"
#include "label/label_font.h"
#include "label/picture_file.h"

namespace tervona::verify {
namespace {

const GradedParameter& parameter(const QualityGrade& grade, const std::string& name) {
    for (const GradedParameter& p : grade.parameters)
        if (p.name == name) return p;
    throw std::logic_error("no parameter " + name);
}

label::ComposedLabel compose(const QString& content, label::LabelSettings settings) {
    const int gap = label::prepareNoteGap(settings);
    const label::LabelGeometry size = label::GetSingleLableSize(settings, label::measureNote(settings));
    return *label::composeLabel(content, settings, size, gap);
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
    QTemporaryDir dir;
    QImage black(64, 64, QImage::Format_RGB888);
    black.fill(Qt::black);
    label::LabelSettings settings;
    settings.cb_logo = true;
    settings.label_logo = label::writeLabelPicture(black, label::PictureType::Jpg, dir.filePath("logo"));
    settings.edt_size_w = settings.edt_size_h = "400";
    settings.edt_all_w = "420";
    const label::ComposedLabel made = compose(QString(200, QChar('7')) + "ABC", settings);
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
    const label::ComposedLabel made = compose("GRADE-ME", {});
    const encode::ModuleBitmap& grid = made.parts.symbol;
    for (const bool uneven : {false, true}) {
        std::vector<int> edges{10};
        for (int i = 0; i < grid.width(); ++i) edges.push_back(edges.back() + (uneven ? (i % 2 ? 6 : 3) : 5));
        QImage picture(edges.back() + 10, edges.back() + 10, QImage::Format_RGB888);
        picture.fill(Qt::white);
        for (int row = 0; row < grid.height(); ++row)
            for (int column = 0; column < grid.width(); ++column)
                if (grid.isDark(column, row))
                    for (int y = edges[row]; y < edges[row + 1]; ++y)
                        for (int x = edges[column]; x < edges[column + 1]; ++x) picture.setPixel(x, y, 0);
        const QRect box(QPoint(10, 10), QPoint(edges.back() - 1, edges.back() - 1));
        const QualityGrade grade = gradeSymbol(picture, box, grid, true, true);
        const GradedParameter& spread = parameter(grade, "grid-nonuniformity");
        if (uneven) {
            EXPECT_EQ(spread.grade, Grade::F) << spread.value;
            EXPECT_EQ(grade.overall, Grade::F);
        } else {
            EXPECT_EQ(spread.grade, Grade::A) << spread.value;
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

}  // namespace
}  // namespace tervona::verify
