/*
 * Tests labelSettingsFrom, which turns stored settings columns into label::LabelSettings, and
 * storeLabelFields, which writes corrected size fields back. The `with` helper starts from the
 * initial settings and overrides the named columns, so each test states only the columns it cares
 * about. The cases cover the defaults, stored list positions becoming enum values, and palette
 * values clamped to 0..255. They also cover out-of-range or non-numeric columns, refused with a
 * LabelError whose message starts with the window's caption, and the unit derived from rg_pix and
 * edt_dpi.
 */
#include "settings/label_settings_from_settings.h"

#include <gtest/gtest.h>

#include "label/label_error.h"

namespace tervona::settings {
namespace {

Settings with(std::initializer_list<std::pair<const char*, const char*>> values) {
    Settings settings = Settings::initial();
    for (const auto& [name, value] : values) settings.set(name, value);
    return settings;
}

TEST(LabelSettingsFromSettings, InitialSettingsGiveANewWindowsLabel) {
    EXPECT_EQ(labelSettingsFrom(Settings::initial()), label::LabelSettings{});
}

TEST(LabelSettingsFromSettings, StoredFormsBecomeLabelValues) {
    const label::LabelSettings l = labelSettingsFrom(with({
        {"cb_size", "0"}, {"cb_pic_type", "0"}, {"tb_red", "200"}, {"tb_green", "30"},
        {"tb_blue", "40"}, {"cb_note", "0"}, {"cb_logo", "1"}, {"cb_noborder", "1"},
        {"cb_codetype", "7"}, {"cb_showInfo", "2"}, {"cb_pos", "1"}, {"cb_align", "0"},
        {"edt_note", "备注"}, {"label_logo", "/tmp/标志.jpg"}, {"codepage", "BIG5"},
        {"cb_gs1", "1"}, {"cb_gs1_text", "1"},
    }));
    EXPECT_EQ(l.cb_size, "1");  // list position 0 is "1"
    EXPECT_EQ(l.cb_pic_type, label::PictureType::Jpg);
    // tb_red, tb_green and tb_blue go into one PaletteColour in that order.
    EXPECT_EQ(l.paletteColour, (label::PaletteColour{200, 30, 40}));
    EXPECT_FALSE(l.cb_note);
    EXPECT_TRUE(l.cb_logo);
    EXPECT_TRUE(l.cb_noborder);
    EXPECT_EQ(l.cb_codetype, 7);
    // Stored list positions come back as enum values: 2 for cb_showInfo, 1 for cb_pos and 0 for
    // cb_align.
    EXPECT_EQ(l.cb_showInfo, label::SideText::LeftOfSymbol);
    EXPECT_EQ(l.cb_pos, label::NotePosition::AboveSymbol);
    EXPECT_EQ(l.cb_align, label::NoteAlignment::Centre);
    EXPECT_EQ(l.edt_note, QStringLiteral("备注"));
    EXPECT_EQ(l.label_logo, QStringLiteral("/tmp/标志.jpg"));
    EXPECT_EQ(l.codepage, "BIG5");
    EXPECT_TRUE(l.cb_gs1);
    EXPECT_TRUE(l.cb_gs1_text);
}

// The palette follows its track bars: held at 0..255, never wrapped.
struct PaletteCase {
    const char* stored;
    int value;
};

class StoredPalette : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(StoredPalette, IsHeldToTheTrackBarsRange) {
    const char* stored = GetParam().stored;
    const label::PaletteColour colour =
        labelSettingsFrom(with({{"tb_red", stored}, {"tb_green", stored}, {"tb_blue", stored}})).paletteColour;
    EXPECT_EQ(colour, (label::PaletteColour{GetParam().value, GetParam().value, GetParam().value}));
}

// Text far beyond int range, such as 99999999999999, still ends at 255. -2147483648, the int
// minimum, ends at 0.
INSTANTIATE_TEST_SUITE_P(Values, StoredPalette, ::testing::Values(
    PaletteCase{"300", 255}, PaletteCase{"256", 255}, PaletteCase{"255", 255}, PaletteCase{"0", 0},
    PaletteCase{"-1", 0}, PaletteCase{"99999999999999", 255}, PaletteCase{"-2147483648", 0}));

// A stored position outside its list, or text that is no number, stops the
// label with a message naming the setting as the window shows it.
struct RefusedCase {
    const char* column;
    const char* stored;
    const char* caption;
};

class StoredOutsideItsLimits : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(StoredOutsideItsLimits, IsRefusedNamingTheSetting) {
    try {
        labelSettingsFrom(with({{GetParam().column, GetParam().stored}}));
        FAIL() << GetParam().column << "=" << GetParam().stored << " was accepted";
    } catch (const label::LabelError& error) {
        // The message must start with the window's caption and must not contain the column name.
        EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(GetParam().caption))) << error.what();
        EXPECT_FALSE(error.message().contains(QString::fromLatin1(GetParam().column))) << error.what();
    }
}

// cb_codetype -1, 12 and 99 are refused while 7 is accepted above; cb_pos 2 is refused while 1 is
// accepted; edt_dpi refuses 9601 and -72. Non-numeric text such as "x" or "red" is refused as
// well.
INSTANTIATE_TEST_SUITE_P(Values, StoredOutsideItsLimits, ::testing::Values(
    RefusedCase{"cb_codetype", "-1", "类型"}, RefusedCase{"cb_codetype", "12", "类型"},
    RefusedCase{"cb_codetype", "99", "类型"}, RefusedCase{"cb_codetype", "x", "类型"},
    RefusedCase{"cb_pos", "2", "备注位置"}, RefusedCase{"cb_align", "-1", "对齐"},
    RefusedCase{"cb_showInfo", "3", "显示内容"}, RefusedCase{"cb_size", "500", "字号"},
    RefusedCase{"cb_size", "2147483647", "字号"}, RefusedCase{"cb_size", "-1", "字号"},
    RefusedCase{"cb_pic_type", "2", "图片类型"}, RefusedCase{"rg_pix", "2", "图片单位"},
    RefusedCase{"edt_dpi", "9601", "分辨率"}, RefusedCase{"edt_dpi", "-72", "分辨率"},
    RefusedCase{"tb_red", "red", "红"}));

class FlagText : public ::testing::TestWithParam<const char*> {};

TEST_P(FlagText, LeavesTheNoteOff) {
    EXPECT_FALSE(labelSettingsFrom(with({{"cb_note", GetParam()}})).cb_note);
}

// Only "1" checks a Flag column.
INSTANTIATE_TEST_SUITE_P(NotOne, FlagText, ::testing::Values("0", "", "True", "yes", " 1", "01"));

TEST(LabelSettingsFromSettings, UnitFromTheUnitChoiceAndResolution) {
    const label::UnitSetting mm300 = labelSettingsFrom(with({{"rg_pix", "1"}, {"edt_dpi", "300"}})).unit;
    EXPECT_FALSE(mm300.unitIsPixels);
    EXPECT_EQ(mm300.labelDpi, 300.0f);
    // pxPerMm is labelDpi divided by 25.4 millimetres per inch: 300 / 25.4 = 11.811024, and the 72
    // used below gives 72 / 25.4 = 2.8346457.
    EXPECT_EQ(mm300.pxPerMm, 11.811024f);
    // An empty resolution is read as 72, as the unit window refills it.
    EXPECT_EQ(labelSettingsFrom(with({{"rg_pix", "1"}, {"edt_dpi", " "}})).unit.pxPerMm, 2.8346457f);
}

TEST(LabelSettingsFromSettings, CorrectedFieldsGoBack) {
    Settings settings = Settings::initial();
    label::LabelSettings l = labelSettingsFrom(settings);
    // Height, slot and width are changed and written back as text. Reading the settings again must
    // give the whole changed struct, so storing and loading agree on every field.
    l.edt_all_h = "248";
    l.edt_slot = "0";
    l.edt_size_w = "300";
    storeLabelFields(l, settings);
    EXPECT_EQ(settings.get("edt_all_h"), "248");
    EXPECT_EQ(settings.get("edt_slot"), "0");
    EXPECT_EQ(settings.get("edt_size_w"), "300");
    EXPECT_EQ(labelSettingsFrom(settings), l);
}

}  // namespace
}  // namespace tervona::settings
