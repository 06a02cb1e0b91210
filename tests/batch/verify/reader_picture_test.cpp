// The picture a reader gets: the symbol's box, at two or more pixels per
// module, dark only where a scanner sees enough contrast, with a quiet zone.
#include "batch/verify/reader_picture.h"

#include <gtest/gtest.h>

namespace tervona::verify {
namespace {

// A bitmap of `modules` x `modules` modules, `pixels` bitmap pixels each, in
// a checkerboard (every run one module long).
encode::ModuleBitmap checkerboard(int modules, int pixels) {
    // The bitmap side is modules times pixels, so checkerboard(25, 2) gives a 50 x 50 bitmap in
    // which each module is a 2 x 2 block.
    encode::ModuleBitmap bitmap(modules * pixels, modules * pixels);
    // x / pixels and y / pixels give the module column and row, and a module is dark when their
    // sum is even, so module (0, 0) is dark and its neighbours alternate.
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) bitmap.setDark(x, y, (x / pixels + y / pixels) % 2 == 0);
    return bitmap;
}

struct ModuleCase {
    const char* name;
    int modules;
    int bitmapPixelsPerModule;  // 1 for the QR encoder, 2 for a zint raster
    QSize box;
    double labelPixels;
};

// In every case the expected value is the box's narrower side over the module count, whatever the
// bitmap's own pixels per module: 200 / 21, 200 / 25 = 8 with two bitmap pixels a module, 100 / 25
// = 4 for the 100 x 200 box, and 30 / 37 below one pixel.
const ModuleCase kModuleCases[] = {
    {"QrEncoderVersion1In200", 21, 1, {200, 200}, 200.0 / 21},
    {"ZintRasterTwoPixelsAModule", 25, 2, {200, 200}, 8.0},
    {"NarrowerBoxCounts", 25, 1, {100, 200}, 4.0},
    {"UnderOnePixel", 37, 1, {30, 30}, 30.0 / 37},
};

class LabelPixelsPerModule : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(LabelPixelsPerModule, FollowsTheBitmapsModulesIntoTheBox) {
    const ModuleCase& c = GetParam();
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so 200.0 / 21 need not be reproduced
    // bit for bit.
    EXPECT_DOUBLE_EQ(labelPixelsPerModule(checkerboard(c.modules, c.bitmapPixelsPerModule), c.box), c.labelPixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelPixelsPerModule, ::testing::ValuesIn(kModuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LabelPixelsPerModuleEdge, AnEmptyBitmapHasNoModules) {
    // A default-constructed bitmap has no modules, and the result must be 0.0 rather than a
    // division by zero.
    EXPECT_EQ(labelPixelsPerModule(encode::ModuleBitmap(), {200, 200}), 0.0);
}

struct ScaleCase {
    double labelPixels;
    int up;
    int down;
};

class Scale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Scale, GivesTheReaderAtLeastTwoPixelsAModule) {
    const ReaderScale scale = readerScale(GetParam().labelPixels);
    EXPECT_EQ(scale.up, GetParam().up);
    EXPECT_EQ(scale.down, GetParam().down);
    // The two-pixel floor is checked only from 0.5 up: the 0.1 case gets 8 / 1, which gives 0.8,
    // and 0 gets 1 / 1.
    if (GetParam().labelPixels >= 0.5) {
        EXPECT_GE(GetParam().labelPixels * scale.up / scale.down, 2.0);
    }
}

// Traced: 9.52 * 3 / 9 gives about 3.17, 5.9 * 3 / 5 gives 3.54, 2.5 * 2 gives 5, and 0.81 * 4
// gives 3.24 reader pixels a module, all at least two.
INSTANTIATE_TEST_SUITE_P(Cases, Scale,
                         ::testing::Values(ScaleCase{9.52, 3, 9}, ScaleCase{8.0, 3, 8}, ScaleCase{5.9, 3, 5},
                                           ScaleCase{4.0, 3, 4}, ScaleCase{3.9, 1, 1}, ScaleCase{3.0, 1, 1}, ScaleCase{2.5, 2, 1}, ScaleCase{1.6, 2, 1},
                                           ScaleCase{0.81, 4, 1}, ScaleCase{0.1, 8, 1}, ScaleCase{0, 1, 1}));

// A label picture: white, with a box of `colour` at (10, 20), 6 x 4 pixels.
QImage labelWithBox(QColor colour) {
    // The box covers x 10 to 15 and y 20 to 23, which is 24 pixels; every other pixel stays white.
    QImage image(40, 40, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int y = 20; y < 24; ++y)
        for (int x = 10; x < 16; ++x) image.setPixelColor(x, y, colour);
    return image;
}

int darkPixels(const GreyPicture& picture) {
    int dark = 0;
    // Any grey level other than 0 or 255 adds 1000, so a picture that kept an unthresholded pixel
    // misses every expected count by far.
    for (std::uint8_t p : picture.pixels) dark += p == 0 ? 1 : (p == 255 ? 0 : 1000);  // only 0 and 255 allowed
    return dark;
}

TEST(ReaderPicture, ScalesTheBoxAndFramesItWithTwoModulesOfQuietZone) {
    // Scale 2 / 1 doubles the 6 x 4 box to 12 x 8, and a 1.5-pixel module becomes 3 reader pixels,
    // so two modules of quiet zone add 6 on each side.
    const GreyPicture up = readerPicture(labelWithBox(Qt::black), QRect(10, 20, 6, 4), {2, 1}, 1.5);
    EXPECT_EQ(up.width, 12 + 2 * 6);  // two modules of 3 reader pixels on each side
    EXPECT_EQ(up.height, 8 + 2 * 6);
    EXPECT_EQ(darkPixels(up), 12 * 8);
    // (6, 6) is the box's first pixel after the 6-pixel margin and must be dark; (6, 5) lies in
    // the quiet zone just above it and must be light.
    EXPECT_EQ(up.pixels[std::size_t(6 * up.width + 6)], 0);
    EXPECT_EQ(up.pixels[std::size_t(5 * up.width + 6)], 255);
    // Scale 1 / 2 halves the box to 3 x 2, and a 6-pixel module becomes 3 reader pixels, so the
    // margin is again 6.
    const GreyPicture down = readerPicture(labelWithBox(Qt::black), QRect(10, 20, 6, 4), {1, 2}, 6);
    EXPECT_EQ(down.width, 3 + 2 * 6);
    EXPECT_EQ(darkPixels(down), 3 * 2);
}

TEST(ReaderPicture, PartsOfTheBoxOutsideTheLabelAreLight) {
    // Only 10 x 10 of the 20 x 20 box lies on the 40 x 40 label, yet the picture keeps the full
    // box plus one module of two per side, with the part off the label light.
    const GreyPicture picture = readerPicture(labelWithBox(Qt::black), QRect(30, 30, 20, 20), {1, 1}, 1);
    EXPECT_EQ(picture.width, 20 + 4);
    EXPECT_EQ(darkPixels(picture), 0);
}

struct ContrastCase {
    const char* name;
    QColor colour;
    int contrast;
    bool dark;
};

// 153 grey measures 40 and reads dark while 154 measures 39 and reads light, so these two cases
// pin the boundary between them.
const ContrastCase kContrastCases[] = {
    {"Black", QColor(0, 0, 0), 100, true},
    {"White", QColor(255, 255, 255), 0, false},
    {"Yellow", QColor(255, 255, 0), 11, false},
    {"Red", QColor(255, 0, 0), 70, true},
    {"DarkestTooLightGrey", QColor(154, 154, 154), 39, false},
    {"LightestReadableGrey", QColor(153, 153, 153), 40, true},
    {"NavyBlue", QColor(0, 0, 128), 94, true},
};

class Contrast : public ::testing::TestWithParam<ContrastCase> {};

TEST_P(Contrast, DecidesWhatTheReaderSeesAsDark) {
    const ContrastCase& c = GetParam();
    EXPECT_EQ(contrastPercent(c.colour.red(), c.colour.green(), c.colour.blue()), c.contrast);
    const GreyPicture picture = readerPicture(labelWithBox(c.colour), QRect(10, 20, 6, 4), {1, 1}, 1);
    // At 1:1 the 6 x 4 box gives 24 dark pixels when the colour counts as dark, and none
    // otherwise.
    EXPECT_EQ(darkPixels(picture), c.dark ? 24 : 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, Contrast, ::testing::ValuesIn(kContrastCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::verify
