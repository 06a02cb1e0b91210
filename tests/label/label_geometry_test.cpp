#include "label/label_geometry.h"

#include <gtest/gtest.h>

#include "label/extended_arithmetic.h"
#include "label/label_error.h"

namespace tervona::label {
namespace {

// One output command's geometry: gap, phase 1, then the second phase's sizes
// and borders, with the note's extent fixed so that font metrics don't matter.
struct GeometryCase {
    const char* name;
    LabelSettings settings;
    TextExtent note;
    // expected
    const char* allW;
    const char* allH;
    const char* slot;
    int pictureW;
    int pictureH;
    int symbolW;
    int border;
    int centre;
};

LabelSettings pixels(QString allW, QString allH, int showInfo = 0) {
    LabelSettings s;
    s.edt_all_w = allW;
    s.edt_all_h = allH;
    s.cb_showInfo = SideText(showInfo);
    return s;
}

LabelSettings noteOff(LabelSettings s) {
    s.cb_note = false;
    return s;
}

LabelSettings noBorder(LabelSettings s) {
    s.cb_noborder = true;
    return s;
}

LabelSettings millimetres(LabelSettings s, QString sizeW, QString sizeH, int dpi = 72) {
    s.unit = UnitSetting::fromChoice(1, dpi);
    s.edt_size_w = sizeW;
    s.edt_size_h = sizeH;
    return s;
}

LabelSettings typedWithZero() {
    LabelSettings s = noBorder(pixels("0200", "210"));
    s.edt_size_w = "0200";
    return s;
}

LabelSettings emptySizes() {
    LabelSettings s;
    s.edt_size_w = s.edt_size_h = s.edt_slot = "";
    s.edt_all_w = s.edt_all_h = "";
    return s;
}

const TextExtent kNote{117, 15};

// clang-format off
const GeometryCase kCases[] = {
    // Defaults: width 220 >= 1.1 x 200 stays; height becomes Trunc(220 + 1.2 x 15 + 10).
    {"DefaultPixels", LabelSettings{}, kNote, "220", "248", "10", 220, 248, 200, 11, 10},
    // Note off: gap "0", height Trunc(1.1 x 200) = 220.
    {"NoteOff", noteOff(LabelSettings{}), kNote, "220", "220", "0", 220, 220, 200, 10, 10},
    // Side text, 219 < 220: doubled to 400.
    {"SideText219", pixels("219", "300", 1), kNote, "400", "300", "10", 400, 300, 200, 37, 100},
    // Side text, 220 == 1.1 x 200 in extended precision: kept.
    {"SideText220", pixels("220", "300", 1), kNote, "220", "300", "10", 220, 300, 200, 37, 10},
    // Without side text a refused width becomes Trunc(1.1 x Sw).
    {"NoSideText219", pixels("219", "300"), kNote, "220", "300", "10", 220, 300, 200, 37, 10},
    // A large enough picture keeps its texts as typed.
    {"KeptAsTyped", pixels("0300", "400"), kNote, "0300", "400", "10", 300, 400, 200, 87, 50},
    // Millimetres at 72 dpi, 20 x 20 mm in 22 x 30 mm, note off.
    {"Millimetres72", millimetres(noteOff(pixels("22", "30")), "20", "20"), kNote,
     "22", "30", "0", 63, 86, 56, 15, 3},
    // Millimetres, height too small: Round(63 / 2.8346457) = 22 mm, 63 px.
    {"MillimetresTooLow", millimetres(noteOff(pixels("22", "20")), "20", "20"), kNote,
     "22", "22", "0", 63, 63, 56, 3, 3},
    // Millimetres, empty height.
    {"MillimetresEmptyHeight", millimetres(noteOff(pixels("22", "")), "20", "20"), kNote,
     "22", "22", "0", 63, 63, 56, 3, 3},
    // Switching the defaults to millimetres: 566 px symbol in a 624 px picture.
    {"DefaultsInMillimetres", millimetres(LabelSettings{}, "200", "200"), kNote,
     "220", "230", "10", 624, 652, 566, 30, 29},
    // 300 dpi: 20 mm is Trunc(20 x 11.811024) = 236 px.
    {"Millimetres300", millimetres(noteOff(pixels("30", "30")), "20", "20", 300), kNote,
     "30", "30", "0", 355, 355, 236, 59, 59},
    // No border: the picture is the symbol plus note and gap, the symbol at x 0.
    {"NoBorder", noBorder(LabelSettings{}), kNote, "200", "228", "10", 200, 228, 200, 1, 0},
    // No border, fractional note room: Ceil(200 + 15.6 + 10) = 226.
    {"NoBorderFraction", noBorder(LabelSettings{}), {90, 13}, "200", "226", "10", 200, 226, 200, 1, 0},
    // No border writes the width back in normal form.
    {"NoBorder0200", typedWithZero(), kNote, "200", "228", "10", 200, 228, 200, 1, 0},
    // No border in millimetres: Ceil(20 x 2.8346457) = 57 px, Round(57 / 2.83...) = 20 mm.
    {"NoBorderMillimetres", millimetres(noBorder(noteOff(pixels("22", "30"))), "20", "20"), kNote,
     "20", "20", "0", 57, 57, 56, 0, 0},
    // Empty fields are refilled with 200, 200, 10 and the picture recomputed.
    {"EmptyFields", emptySizes(), kNote, "220", "248", "10", 220, 248, 200, 11, 10},
};
// clang-format on

class GeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(GeometryTest, BothPhases) {
    const GeometryCase& c = GetParam();
    LabelSettings s = c.settings;
    const int gap = prepareNoteGap(s);
    LabelGeometry g = GetSingleLableSize(s, c.note);
    computeSymbolBox(s, g);
    computeBorders(s, c.note, gap, g);
    EXPECT_EQ(s.edt_all_w, c.allW);
    EXPECT_EQ(s.edt_all_h, c.allH);
    EXPECT_EQ(s.edt_slot, c.slot);
    EXPECT_EQ(g.pictureWidthPx, c.pictureW);
    EXPECT_EQ(g.pictureHeightPx, c.pictureH);
    EXPECT_EQ(g.symbolWidthPx, c.symbolW);
    EXPECT_EQ(g.symbolHeightPx, c.symbolW);
    EXPECT_EQ(g.noteHeightPx, s.cb_note ? c.note.height : 0);
    EXPECT_EQ(g.borderPx, c.border);
    EXPECT_EQ(g.centreOffsetPx, c.centre);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, GeometryTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeometryRefill, EmptyFieldsGetTheirDefaultsBack) {
    LabelSettings s = emptySizes();
    s.edt_margin_t = s.edt_margin_b = " ";
    LabelGeometry g = GetSingleLableSize(s, kNote);
    refillSymbolBoxFields(s);
    computeSymbolBox(s, g);
    EXPECT_EQ(s.edt_size_w, "200");
    EXPECT_EQ(s.edt_size_h, "200");
    EXPECT_EQ(s.edt_slot, "10");
    EXPECT_EQ(s.edt_margin_t, "20");
    EXPECT_EQ(s.edt_margin_b, "20");
    EXPECT_EQ(g.textMarginTopPx, 20);
    EXPECT_EQ(g.textMarginBottomPx, 20);
}

TEST(GeometryRefill, MarginsInMillimetresBecomePixels) {
    LabelSettings s = millimetres(LabelSettings{}, "20", "20");
    s.edt_margin_t = "5";
    s.edt_margin_b = "3";
    LabelGeometry g;
    computeSymbolBox(s, g);
    EXPECT_EQ(g.textMarginTopPx, 14);    // Trunc(5 x 2.8346457)
    EXPECT_EQ(g.textMarginBottomPx, 8);  // Trunc(3 x 2.8346457)
}

TEST(GeometryRefusal, ResolutionZeroWithMillimetresIsRefused) {
    LabelSettings s = millimetres(LabelSettings{}, "20", "20", 0);
    try {
        GetSingleLableSize(s, kNote);
        FAIL() << "a resolution of 0 was accepted";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("分辨率")));
    }
    LabelGeometry g;
    EXPECT_THROW(computeSymbolBox(s, g), LabelError);
}

TEST(GeometryRefusal, ResolutionZeroIsIrrelevantInPixels) {
    LabelSettings s;
    s.unit = UnitSetting::fromChoice(0, 0);
    EXPECT_EQ(GetSingleLableSize(s, kNote).pictureHeightPx, 248);
}

TEST(GeometryRefusal, AFieldThatHoldsNoNumberStopsTheCommand) {
    LabelSettings s;
    s.edt_all_h = "2x0";
    EXPECT_THROW(GetSingleLableSize(s, kNote), LabelError);
}

TEST(GeometryRefusal, SizesBeyondWholeNumbersStopTheCommandInsteadOfWrapping) {
    const struct {
        const char* name;
        int showInfo;
    } cases[] = {{"picture width 1.1 x symbol", 0}, {"picture width 2 x symbol", 1}};
    for (const auto& c : cases) {
        LabelSettings s = pixels("1", "1", c.showInfo);
        s.edt_size_w = "2000000000";
        EXPECT_THROW(GetSingleLableSize(s, kNote), LabelError) << c.name;
    }
}

TEST(SideTextPitch, LinesShareTheHeightBetweenTheMargins) {
    LabelGeometry g;
    g.pictureHeightPx = 248;
    g.textMarginTopPx = g.textMarginBottomPx = 20;
    EXPECT_EQ(sideTextLinePitch(g, 1), 208);
    EXPECT_EQ(sideTextLinePitch(g, 3), 69);
    EXPECT_EQ(sideTextLinePitch(g, 209), 0);  // more lines than pixels: all on one spot
}

TEST(UnitSettingTest, PixelsPerMillimetreIsAStoredFloat) {
    EXPECT_EQ(UnitSetting::fromChoice(1, 72).pxPerMm, 2.8346457f);
    EXPECT_EQ(UnitSetting::fromChoice(1, 300).pxPerMm, 11.811024f);
    EXPECT_TRUE(UnitSetting::fromChoice(0, 300).unitIsPixels);
    EXPECT_FALSE(UnitSetting::fromChoice(1, 300).unitIsPixels);
}

TEST(ExtendedArithmetic, OnePointOneTimesTwoHundredIsExactlyTwoHundredTwenty) {
    EXPECT_EQ(kOnePointOne * 200, 220.0L);
    EXPECT_GT(1.1 * 200, 220.0);  // why double arithmetic would refuse 220
}

TEST(ExtendedArithmetic, RoundTiesToEven) {
    const struct {
        long double value;
        int rounded;
    } cases[] = {{2.5L, 2}, {3.5L, 4}, {0.9875L, 1}, {0.5L, 0}, {1.5L, 2}, {2.4999L, 2},
                 {2.5001L, 3}, {-2.5L, -2}, {-3.5L, -4}, {7.0L, 7}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << double(c.value);
}

TEST(DigitsOnly, TrimmedDecimalDigitsOnly) {
    EXPECT_TRUE(isDigitsOnly(" 0200 "));
    EXPECT_FALSE(isDigitsOnly(""));
    EXPECT_FALSE(isDigitsOnly("  "));
    EXPECT_FALSE(isDigitsOnly("-5"));
    EXPECT_FALSE(isDigitsOnly("2 0"));
    EXPECT_FALSE(isDigitsOnly(QStringLiteral("２０")));  // full-width digits
}

}  // namespace
}  // namespace tervona::label
