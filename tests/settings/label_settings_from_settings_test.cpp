#include "settings/label_settings_from_settings.h"

#include <gtest/gtest.h>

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
    }));
    EXPECT_EQ(l.cb_size, "1");  // list position 0 is "1"
    EXPECT_EQ(l.cb_pic_type, label::PictureType::Jpg);
    EXPECT_EQ(l.paletteColour, (label::PaletteColour{200, 30, 40}));
    EXPECT_FALSE(l.cb_note);
    EXPECT_TRUE(l.cb_logo);
    EXPECT_TRUE(l.cb_noborder);
    EXPECT_EQ(l.cb_codetype, 7);
    EXPECT_EQ(l.cb_showInfo, 2);
    EXPECT_EQ(l.cb_pos, 1);
    EXPECT_EQ(l.cb_align, 0);
    EXPECT_EQ(l.edt_note, QStringLiteral("备注"));
    EXPECT_EQ(l.label_logo, QStringLiteral("/tmp/标志.jpg"));
    EXPECT_EQ(l.codepage, "BIG5");
}

TEST(LabelSettingsFromSettings, FlagsAreCheckedOnlyByOne) {
    for (const char* text : {"0", "", "True", "yes"})
        EXPECT_FALSE(labelSettingsFrom(with({{"cb_note", text}})).cb_note) << text;
}

TEST(LabelSettingsFromSettings, UnitFromTheUnitChoiceAndResolution) {
    const label::UnitSetting mm300 = labelSettingsFrom(with({{"rg_pix", "1"}, {"edt_dpi", "300"}})).unit;
    EXPECT_FALSE(mm300.unitIsPixels);
    EXPECT_EQ(mm300.labelDpi, 300.0f);
    EXPECT_EQ(mm300.pxPerMm, 11.811024f);
    // An empty resolution is read as 72, as the unit window refills it.
    EXPECT_EQ(labelSettingsFrom(with({{"rg_pix", "1"}, {"edt_dpi", " "}})).unit.pxPerMm, 2.8346457f);
}

TEST(LabelSettingsFromSettings, CorrectedFieldsGoBack) {
    Settings settings = Settings::initial();
    label::LabelSettings l = labelSettingsFrom(settings);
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
