/*
 * Checks label::UnitSetting, which holds the picture size unit, the resolution and the
 * pixels-per-millimetre factor derived from them, and then the TfrmUnit window that edits it. The
 * window writes into the shared UnitSetting. It retitles six hint edits with the chosen unit and
 * reports bad input through recording dialogs. It applies a typed resolution only on OK or on a
 * unit pick.
 */
#include "app/unit_window.h"

#include "print/windows/radio_group.h"
#include "tests/app/recording_dialogs.h"
#include "tests/settings/qt_printers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

namespace tervona::app {
namespace {

using Icon = label::OperatorDialogs::Icon;
using Buttons = label::OperatorDialogs::Buttons;

TEST(UnitSetting, StartsAtPixelsAnd72DotsPerInch) {
    const label::UnitSetting start;
    EXPECT_TRUE(start.unitIsPixels);
    EXPECT_EQ(start.labelDpi, 72.0f);
    EXPECT_EQ(start.pxPerMm, 2.8346457f);
}

struct FactorCase {
    float dpi;
    // 72 / 25.4 gives 2.8346457 as a float; the tests compare exactly.
    float pxPerMm;   // the stored 32-bit value
    int millimetres;
    long long truncatedPx;  // Trunc(mm x pxPerMm) in extended precision
};

const FactorCase kFactors[] = {
    {72.0f, 2.8346457f, 200, 566},
    {300.0f, 11.811024f, 20, 236},
    {96.0f, 3.7795277f, 100, 377},
    {0.0f, 0.0f, 200, 0},
};

class PxPerMm : public ::testing::TestWithParam<FactorCase> {};

TEST_P(PxPerMm, IsTheResolutionOver25Point4StoredAsFloat) {
    const FactorCase& row = GetParam();
    const float factor = label::UnitSetting::pxPerMmFor(row.dpi);
    EXPECT_EQ(factor, row.pxPerMm);
    // The float factor is widened to long double before multiplying, so the product keeps the
    // float's own value.
    EXPECT_EQ(static_cast<long long>(std::trunc(row.millimetres * static_cast<long double>(factor))),
              row.truncatedPx);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PxPerMm, ::testing::ValuesIn(kFactors));

TEST(UnitSetting, ThePictureWidthExampleNeedsTheStoredFloat) {
    // 220 mm at 72 dpi: Ceil(220 x 2.8346457f) = 624 pixels.
    EXPECT_EQ(std::ceil(220 * static_cast<long double>(label::UnitSetting::pxPerMmFor(72.0f))), 624.0L);
}

class UnitWindowTest : public ::testing::Test {
protected:
    static std::array<QLineEdit*, 6> makeEdits(QWidget* main) {
        std::array<QLineEdit*, 6> edits{};
        for (QLineEdit*& edit : edits) edit = new QLineEdit(main);
        return edits;
    }

    UnitHintEdits hintEdits() const {
        return {edits_[0], edits_[1], edits_[2], edits_[3], edits_[4], edits_[5]};
    }
    print::RadioGroup& rg_pix() { return *window_.findChild<print::RadioGroup*>(u"rg_pix"_qs); }
    QLineEdit& edt_dpi() { return *window_.findChild<QLineEdit*>(u"edt_dpi"_qs); }
    QPushButton& btn_ok() { return *window_.findChild<QPushButton*>(u"btn_ok"_qs); }

    QWidget main_;
    // Members are built in declaration order. main_ must exist as the parent, and edits_ must be
    // filled before window_ reads them through hintEdits().
    std::array<QLineEdit*, 6> edits_ = makeEdits(&main_);  // before window_
    label::UnitSetting unit_;
    testing::RecordingDialogs dialogs_;
    // unit_ and dialogs_ are declared before window_ because window_ is built with references to
    // them.
    TfrmUnit window_{unit_, hintEdits(), dialogs_, &main_};
};

TEST_F(UnitWindowTest, HasItsControlsAndDefaults) {
    EXPECT_EQ(window_.windowTitle(), u"图片单位"_qs);
    EXPECT_EQ(rg_pix().title(), u"图片大小的单位"_qs);
    EXPECT_EQ(rg_pix().itemIndex(), 0);
    EXPECT_EQ(rg_pix().button(0)->text(), u"像素"_qs);
    EXPECT_EQ(rg_pix().button(1)->text(), u"毫米"_qs);
    EXPECT_EQ(window_.findChild<QWidget*>(u"lb_dpi"_qs)->property("text").toString(), u"分辨率"_qs);
    EXPECT_EQ(edt_dpi().text(), u"72"_qs);
    EXPECT_EQ(btn_ok().text(), u"确定"_qs);
    EXPECT_TRUE(btn_ok().isDefault());
}

struct HintCase {
    int item;
    const char* unit;
};

class UnitHints : public UnitWindowTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(UnitHints, NameTheUnitAfterEachPrefix) {
    // Starting from the other item makes the following call an actual change.
    rg_pix().setItemIndex(GetParam().item == 0 ? 1 : 0);  // start from the other unit
    rg_pix().setItemIndex(GetParam().item);  // set by the program: the reaction runs
    const QString unit = QString::fromUtf8(GetParam().unit);
    const char* prefixes[] = {"二维码的宽度，", "二维码的高度，", "整个图片的宽度，", "整个图片的高度，",
                              "二维码和内容同时显示时，文本内容的上边距，",
                              "二维码和内容同时显示时，文本内容的下边距，"};
    // The edits take their tips in the order hintEdits() passes them, matching the prefix list.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        EXPECT_EQ(edits_[i]->toolTip(), QString::fromUtf8(prefixes[i]) + unit) << i;
    EXPECT_EQ(unit_.unitIsPixels, GetParam().item == 0);
}

INSTANTIATE_TEST_SUITE_P(Items, UnitHints,
                         ::testing::Values(HintCase{0, "单位：像素"}, HintCase{1, "单位：毫米"},
                                           // a stored -1 leaves no item: not pixels
                                           HintCase{-1, "单位：毫米"}));

struct PickCase {
    const char* name;
    const char* dpiText;
    int item;
    bool viaOkButton;
    label::UnitSetting expected;
    const char* dpiTextAfter;
};

const PickCase kPicks[] = {
    {"MillimetresAt72", "72", 1, false, {false, 72.0f, 2.8346457f}, "72"},
    {"MillimetresAt300", "300", 1, false, {false, 300.0f, 11.811024f}, "300"},
    {"OkAt300", "300", 0, true, {true, 300.0f, 11.811024f}, "300"},
    {"EmptyRefilledOnOk", "", 1, true, {false, 72.0f, 2.8346457f}, "72"},
    {"EmptyRefilledOnPick", "", 1, false, {false, 72.0f, 2.8346457f}, "72"},
    {"ZeroAccepted", "0", 1, true, {false, 0.0f, 0.0f}, "0"},
    {"LeadingZeros", "0096", 1, true, {false, 96.0f, 3.7795277f}, "0096"},
};

class UnitPick : public UnitWindowTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(UnitPick, AppliesUnitAndResolution) {
    const PickCase& row = GetParam();
    edt_dpi().setText(QString::fromUtf8(row.dpiText));
    if (row.viaOkButton) {
        rg_pix().setItemIndex(row.item);
        btn_ok().click();
        EXPECT_EQ(window_.result(), QDialog::Accepted);
    } else {
        // Clicking a radio button applies the unit and resolution at once, without OK.
        rg_pix().button(row.item)->click();  // the operator's pick
    }
    EXPECT_EQ(unit_, row.expected);
    EXPECT_EQ(edt_dpi().text(), QString::fromUtf8(row.dpiTextAfter));
    EXPECT_TRUE(dialogs_.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Choices, UnitPick, ::testing::ValuesIn(kPicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitWindowTest, LettersInTheResolutionBecome72WithAMessage) {
    // Letters are caught as the text changes: the text is reset to "72" and a plain message with
    // an OK button is shown.
    edt_dpi().setText(u"3a0"_qs);
    EXPECT_EQ(edt_dpi().text(), u"72"_qs);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, u"只能是数字"_qs);
    EXPECT_EQ(dialogs_.messages[0].icon, Icon::None);
    EXPECT_EQ(dialogs_.messages[0].buttons, Buttons::Ok);
    edt_dpi().setText(QString());
    EXPECT_EQ(dialogs_.messages.size(), 1u) << "an empty text passes";
}

TEST_F(UnitWindowTest, ATypedResolutionWaitsForOkOrAPick) {
    edt_dpi().setText(u"300"_qs);
    window_.reject();  // the title bar's close box
    // Closing without OK leaves the default setting in place, but the typed 300 stays in the edit.
    EXPECT_EQ(unit_, label::UnitSetting{});
    // The next unit reaction picks up the waiting 300 with item 0.
    window_.rg_pixClick();  // as after the settings load
    EXPECT_EQ(unit_, label::UnitSetting::fromChoice(0, 300));
}

TEST_F(UnitWindowTest, AResolutionBeyondTheIntegerRangeIsRefusedAndTheWindowStays) {
    rg_pix().setItemIndex(1);
    // 99999999999 does not fit in a 32-bit int. The error keeps the window open and the resolution
    // at 72, but the unit pick is still applied.
    edt_dpi().setText(u"99999999999"_qs);
    window_.show();
    btn_ok().click();
    EXPECT_TRUE(window_.isVisible());
    EXPECT_EQ(unit_, label::UnitSetting::fromChoice(1, 72)) << "the unit changes, the resolution stays";
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].icon, Icon::Error);
}

}  // namespace
}  // namespace tervona::app
