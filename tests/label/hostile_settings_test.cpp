// Values that only a settings file or a script can carry: every one stops the
// command with a message before anything is painted or written.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <functional>

#include "label/label_error.h"
#include "label/single_commands.h"
#include "tests/label/scripted_dialogs.h"

namespace tervona::label {
namespace {

struct HostileCase {
    const char* name;
    std::function<void(LabelSettings&)> change;
    const char* named;  // what the message names
};

const HostileCase kCases[] = {
    {"SymbolWidthLowest", [](LabelSettings& s) { s.edt_size_w = "-2147483648"; }, "二维码宽度"},
    {"SymbolWidthZero", [](LabelSettings& s) { s.edt_size_w = "0"; }, "二维码宽度"},
    {"SymbolHeightNegative", [](LabelSettings& s) { s.edt_size_h = "-3"; }, "二维码高度"},
    {"SymbolHeightLargest", [](LabelSettings& s) { s.edt_size_h = "2147483647"; }, "二维码高度"},
    {"GapNegative", [](LabelSettings& s) { s.edt_slot = "-1"; }, "备注间距"},
    {"FontSizeLargest", [](LabelSettings& s) { s.cb_size = "2147483647"; }, "字号"},
    {"FontSizeZero", [](LabelSettings& s) { s.cb_size = "0"; }, "字号"},
    {"TopMarginLargestWithSideText",
     [](LabelSettings& s) {
         s.cb_showInfo = SideText::RightOfSymbol;
         s.edt_margin_t = "2147483647";
     },
     "文字上边距"},
    {"BottomMarginLargestWithSideText",
     [](LabelSettings& s) {
         s.cb_showInfo = SideText::LeftOfSymbol;
         s.edt_margin_b = "2147483647";
     },
     "文字下边距"},
    {"PictureWidthNegative", [](LabelSettings& s) { s.edt_all_w = "-220"; }, "整个图片宽度"},
    // One millimetre at 10 dots per inch is no pixel at all.
    {"SymbolBoxOfNoPixels",
     [](LabelSettings& s) {
         s.unit = UnitSetting::fromChoice(1, 10);
         s.edt_size_w = s.edt_size_h = "1";
     },
     "0 × 0"},
    // 10000 mm at 9600 dots per inch: a symbol no picture can hold.
    {"SymbolBoxBeyondThePainter",
     [](LabelSettings& s) {
         s.unit = UnitSetting::fromChoice(1, 9600);
         s.edt_size_w = s.edt_size_h = "10000";
         s.edt_all_w = s.edt_all_h = "1";
         s.cb_logo = true;
     },
     "32767"},
    // 30000 mm at 72 dots per inch: far beyond any picture.
    {"PictureBeyondThePainter",
     [](LabelSettings& s) {
         s.unit = UnitSetting::fromChoice(1, 72);
         s.edt_all_w = "30000";
     },
     "32767"},
    {"SymbologyOutsideTheList", [](LabelSettings& s) { s.cb_codetype = 12; }, "类型"},
};

class HostileSetting : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileSetting, StopsThePreviewWithAMessageNamingIt) {
    LabelSettings settings;
    GetParam().change(settings);
    try {
        runSinglePreview("HELLO", settings);
        FAIL() << "a label was made";
    } catch (const LabelError& error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().named))) << error.what();
    }
}

TEST_P(HostileSetting, StopsTheSaveBeforeAnythingIsWritten) {
    QTemporaryDir dir;
    testing::ScriptedDialogs dialogs;
    dialogs.saveAnswer = dir.filePath("label");
    LabelSettings settings;
    GetParam().change(settings);
    EXPECT_THROW(runSingleSave("HELLO", settings, dialogs), LabelError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());  // no "保存完成"
}

INSTANTIATE_TEST_SUITE_P(Values, HostileSetting, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervona::label
