/*
 * Checks the main window as it stands right after construction: captions and initial texts, hints,
 * list contents and selections, check boxes, palette sliders, timers, window geometry, menus,
 * shrinking and the window icon. Every test runs on the MainWindowTest fixture, which builds and
 * shows a TfrmMain over a temporary program folder. Controls are looked up by object name, so a
 * renamed object fails with its name in the message. Most checks are tables of name and value
 * rows, and each parameterised suite names its cases after the object name.
 */
#include "tests/app/main_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "app/panels/note_font_panel.h"

namespace tervona::app::testing {
namespace {

// Group boxes keep their caption in title() and actions in text(). Every other control is read
// through its "text" property, so labels, buttons, check boxes and line edits all answer the same
// way. An object without that property gives an invalid QVariant, which reads as an empty string.
QString captionOf(QObject* control) {
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    if (auto* entry = qobject_cast<QAction*>(control)) return entry->text();
    return control->property("text").toString();
}

// Pairs an object name with the text expected on it. The hint table reuses it to hold tooltip
// texts.
struct Caption {
    const char* name;
    const char* text;
};

// Captions and initial texts before any settings are applied.
const Caption kCaptions[] = {
    {"Label_type", "类型"}, {"cb_noborder", "不留白边"}, {"btn_create", "单个预览"},
    {"btn_savepic", "保存图片"}, {"btn_print_v", "单个打印"}, {"edt_copys", "1"},
    {"Label_copies", "份"}, {"btn_pnt_cancel", "取消打印"}, {"btn_print", "单个打印 hide"},
    {"cb_logo", "Logo 图"}, {"btn_pic", "选择"}, {"label_logo", "图片名"},
    {"Label_pix", "二维码  宽"}, {"edt_size_w", "200"}, {"Label_h", "高"},
    {"edt_size_h", "200"}, {"btn_unit", "..."}, {"Label_ph", "整个图片  宽"},
    {"edt_all_w", "220"}, {"Label_ih", "高"}, {"edt_all_h", "210"},
    {"lb_margin_t", "文字边距  上"}, {"edt_margin_t", "20"}, {"lb_margin_b", "下"},
    {"edt_margin_b", "20"}, {"Label_content", "二维码内容"}, {"btn_paste", "粘贴"},
    {"btn_clear", "清空"}, {"btn_copy", "复制"}, {"cb_note", "备注"},
    {"edt_note", "文件名，内容概述等"}, {"Label_fontname", "字体"}, {"Label_fontsize", "字号"},
    {"Label_alignment", "对齐"}, {"Label_space", "间距"}, {"edt_slot", "10"},
    {"gb_alot", "批量生成，二维码图片格式同上"}, {"cb_autoadd", "自动递增"},
    {"Label_start", "起始："}, {"edt_start", "ABC0000000000001"}, {"lb_long", "0"},
    {"Label_qty", "数量"}, {"edt_qty", "100"}, {"cb_autonote", "备注"},
    {"edt_notebits", "10"}, {"Label_bits", "位"}, {"btn_exampleExc", "打开模板"},
    {"btn_ex", "选择 Excel"}, {"lb_xfile", "Excel 文件名"},
    {"cb_OfficeExcel", "微软 Office Excel"},
    {"lb_excel", "第1列为二维码内容，第2列为二维码图片名（不能重复）"},
    {"btn_exampleTxt", "打开模板"}, {"btn_txt", "选择Txt文件"}, {"lb_tfile", "Txt 文件名"},
    {"lb_txt", "Txt文件，每行生成一个二维码，图片名从 1 开始自动编号"},
    {"btn_open_txt_t", "Txt备注模板"}, {"btn_txt_t", "Txt 备注导入"},
    {"lb_tfile_t", "标题 Txt 文件名"}, {"lb_note", "Txt 备注，和Txt文件的相应行对应，生成备注"},
    {"cb_name_code", "备注作为图片名"}, {"lb_progress", "000 / 000"},
    {"btn_start_v", "批量生成图片"}, {"btn_batch_print", "批量打印"}, {"btn_cancel", "取消"},
    {"btn_start", "批量生成hide"}, {"grb_palette", "调色板"},
    {"N_Single_preview", "单个预览"}, {"N_single_save", "保存图片"},
    {"N_single_print", "单个打印"}, {"N_batch_generate", "批量生成"}, {"M_folder", "默认文件夹"},
    {"N_exit", "退出"}, {"N_print_setting", "打印设置"}, {"N_about", "关于"},
    {"N_note", "视频教程"}, {"N_web", "官网"},
};

// The ASSERT ends the test at the first name that is not found, because captionOf would otherwise
// dereference a null pointer.
TEST_F(MainWindowTest, EveryControlCarriesItsCaptionOrInitialText) {
    for (const Caption& row : kCaptions) {
        QObject* found = window->findChild<QObject*>(row.name);
        ASSERT_NE(found, nullptr) << row.name;
        EXPECT_EQ(captionOf(found), QString(row.text)) << row.name;
    }
}

// Uses the same name and text pairs as the captions, but each text is compared against the
// control's toolTip().
const Caption kHints[] = {
    {"btn_pnt_cancel", "取消正在进行的打印"},
    {"btn_unit", "单位选择"},
    {"lb_margin_t", "同时显示二维码和内容的时候，文字上边距"},
    {"lb_margin_b", "同时显示二维码和内容的时候，文字下边距"},
    {"Label_space", "二维码和备注间距，单位是像素"},
    {"edt_slot", "二维码和备注间距，单位是像素"},
    {"cb_autonote", "号码作为底注"},
    {"edt_notebits", "备注取每个码的最后几位"},
    {"cb_OfficeExcel", "微软Excel 或 金山WPS表格，选择后请重启软件"},
    {"btn_open_txt_t", "条码标题 txt 文件，配合源码 txt 文件，生成条码的标题部分"},
    {"btn_txt_t", "条码标题 txt 文件，配合源码 txt 文件，生成条码的标题部分"},
    {"cb_name_code", "备注作为二维码图片名，不再从1自动递增图片名"},
    {"Image_bar", "生成失败。源码错误"},
};

// Tooltip durations are in milliseconds, so 10000 means ten seconds. control<> already records a
// failure for an unknown name, and the ASSERT then stops the test before the null pointer is used.
TEST_F(MainWindowTest, HintsAreTheFixedTextsAndStayTenSeconds) {
    for (const Caption& row : kHints) {
        auto* found = control<QWidget>(row.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->toolTip(), QString(row.text)) << row.name;
        EXPECT_EQ(found->toolTipDuration(), 10000) << row.name;
    }
}

// Lists the item texts in display order, followed by the currentIndex expected once the window is
// built.
struct ListCase {
    const char* name;
    QStringList items;
    int selected;
};

class InitialList : public MainWindowTest, public ::testing::WithParamInterface<ListCase> {};

// All item texts are collected into one list, so a single comparison checks their order and their
// count as well as their wording.
TEST_P(InitialList, HoldsItsItemsAndInitialSelection) {
    auto* list = control<QComboBox>(GetParam().name);
    ASSERT_NE(list, nullptr);
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    EXPECT_EQ(items, GetParam().items);
    EXPECT_EQ(list->currentIndex(), GetParam().selected);
}

// The generator names each case after its object name, which only uses characters that gtest
// allows in test names.
INSTANTIATE_TEST_SUITE_P(
    Lists, InitialList,
    ::testing::Values(
        ListCase{"cb_codetype",
                 {"Auto", "Numeric", "Alphanumeric", "ISO-8859-1", "UTF-8 without BOM",
                  "UTF-8 with BOM", "QR Code", "Data Matrix", "CODE ONE", "CODE16K", "CODE49",
                  "PDF417"},
                 0},
        ListCase{"cb_pic_type", {"JPG", "PNG"}, 1},
        ListCase{"cb_showInfo", {"不显示内容", "内容在右侧", "内容在左侧"}, 0},
        ListCase{"cb_pos", {"底部", "顶部"}, 0}, ListCase{"cb_align", {"居中", "左对齐", "右对齐"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The items run from "1" to "500", so index 9 holds "10". The list drops down 16 rows at a time.
TEST_F(MainWindowTest, FontSizesRunFromOneToFiveHundredWithTenSelected) {
    auto* sizes = control<QComboBox>("cb_size");
    ASSERT_EQ(sizes->count(), 500);
    EXPECT_EQ(sizes->itemText(0), "1");
    EXPECT_EQ(sizes->itemText(499), "500");
    EXPECT_EQ(sizes->currentIndex(), 9);
    EXPECT_EQ(sizes->currentText(), "10");
    EXPECT_EQ(sizes->maxVisibleItems(), 16);
}

// The list holds every installed family plus two extra entries, "Default" and a last entry that is
// also selected. The test therefore expects the current index to equal count() - 1.
TEST_F(MainWindowTest, FontListEndsInHeitiWhichIsSelected) {
    auto* fonts = control<QComboBox>("cb_name");
    EXPECT_EQ(fonts->count(), QFontDatabase::families().size() + 2);
    EXPECT_EQ(fonts->currentIndex(), fonts->count() - 1);
    EXPECT_EQ(fonts->currentText(), "黑体");
    EXPECT_NE(fonts->findText("Default"), -1);
    EXPECT_EQ(fonts->maxVisibleItems(), 16);
}

// Sorting ignores case, so "A", "b", "c" comes out in that order. The expected list puts "Default"
// between the Latin names and the installed heiti entry, then adds heiti once more at the end, so
// it appears twice.
TEST(FontListItems, SortsWithoutCaseAndAppendsHeitiEvenWhenInstalled) {
    EXPECT_EQ(fontListItems({"b", "黑体", "A", "c"}),
              QStringList({"A", "b", "c", "Default", "黑体", "黑体"}));
}

// Gives a check box's object name and whether it starts ticked.
struct CheckCase {
    const char* name;
    bool checked;
};

class InitialCheckBox : public MainWindowTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(InitialCheckBox, StartsAsTheWindowDefinesIt) {
    auto* box = control<QCheckBox>(GetParam().name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isChecked(), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(
    CheckBoxes, InitialCheckBox,
    ::testing::Values(CheckCase{"cb_noborder", false}, CheckCase{"cb_logo", false},
                      CheckCase{"cb_note", true}, CheckCase{"cb_autoadd", false},
                      CheckCase{"cb_autonote", false}, CheckCase{"cb_OfficeExcel", true},
                      CheckCase{"cb_name_code", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the object name alone. Looking it up as a QAbstractSlider accepts any slider
// subclass.
class PaletteSlider : public MainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PaletteSlider, RunsFromZeroTo255AtZero) {
    auto* slider = control<QAbstractSlider>(GetParam());
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 255);
    EXPECT_EQ(slider->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, PaletteSlider, ::testing::Values("tb_red", "tb_green", "tb_blue"),
                         [](const auto& info) { return std::string(info.param); });

// The interval is in milliseconds.
struct TimerCase {
    const char* name;
    int interval;
};

class IdleTimer : public MainWindowTest, public ::testing::WithParamInterface<TimerCase> {};

// Each timer must already exist with its interval set, but none may be running right after
// construction.
TEST_P(IdleTimer, ExistsIdleWithItsInterval) {
    auto* timer = window->findChild<QTimer*>(GetParam().name);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), GetParam().interval);
    EXPECT_FALSE(timer->isActive());
}

INSTANTIATE_TEST_SUITE_P(Timers, IdleTimer,
                         ::testing::Values(TimerCase{"Timer_re", 30}, TimerCase{"Timer_batch", 30},
                                           TimerCase{"Timer_gb_alot_color", 500},
                                           TimerCase{"Timer_gb_alot_color_stop", 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only btn_print and btn_start are hidden; the captions table shows btn_print_v and btn_start_v as
// the visible buttons. The memo neither wraps nor starts empty, and only its first line is
// checked.
TEST_F(MainWindowTest, WindowHasItsCaptionSizePageAndHiddenButtons) {
    EXPECT_EQ(window->windowTitle(), "Tervona二维码批量生成器");
    EXPECT_EQ(window->size(), QSize(993, 752));
    auto* pages = control<QTabWidget>("PageControl1");
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->currentWidget(), control<QWidget>("TabSheet1"));
    EXPECT_EQ(pages->tabText(0), "二维码内容");
    EXPECT_TRUE(control<QPushButton>("btn_create")->isDefault());
    EXPECT_TRUE(control<QWidget>("btn_print")->isHidden());
    EXPECT_TRUE(control<QWidget>("btn_start")->isHidden());
    auto* memo = control<QPlainTextEdit>("Memo1");
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(memo->toPlainText().startsWith("在这里输入内容\n"));
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, QStringList({"文件", "打印设置", "帮助"}));
}

// Holds a top-level menu title and its entries in order.
struct MenuCase {
    const char* caption;
    QStringList entries;  // object names in order, "-" for a separator
};

// Entries are compared by object name, and a separator is written as "-". N_journal has to sit in
// the file menu even though the captions table does not list it.
TEST_F(MainWindowTest, MenusHoldTheirEntriesInOrder) {
    const MenuCase cases[] = {
        {"文件",
         {"N_Single_preview", "N_single_save", "N_single_print", "-", "N_batch_generate", "N_journal", "-",
          "M_folder", "-", "N_exit"}},
        {"打印设置", {"N_print_setting"}},
        {"帮助", {"N_about", "N_note", "N_web"}},
    };
    const QList<QAction*> menus = window->menuBar()->actions();
    // Asserting the count first keeps menus[i] inside the list for each row of cases.
    ASSERT_EQ(menus.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(menus[i]->text(), QString(cases[i].caption));
        // A top-level action without a submenu would make menu() return null, so the test stops
        // here rather than dereference it.
        ASSERT_NE(menus[i]->menu(), nullptr) << cases[i].caption;
        QStringList entries;
        for (QAction* entry : menus[i]->menu()->actions())
            entries << (entry->isSeparator() ? QStringLiteral("-") : entry->objectName());
        EXPECT_EQ(entries, cases[i].entries) << cases[i].caption;
    }
}

// Shrinks the window from its 993 x 752 default to 600 x 400, and processEvents lets the layouts
// apply the new size. The cancel button must keep at least its size hint's width. The group's
// parent, which holds the content, must stay taller than the 400 px window, so the controls are
// not squeezed to fit.
TEST_F(MainWindowTest, SmallerWindowScrollsInsteadOfSqueezingControls) {
    window->resize(600, 400);
    QApplication::processEvents();
    auto* edit = control<QWidget>("btn_cancel");
    EXPECT_GE(edit->width(), edit->sizeHint().width());
    auto* content = control<QWidget>("gb_alot")->parentWidget();
    EXPECT_GT(content->height(), 400);
}

// Writes a 32 x 32 ICO into the ico folder under the program folder, then builds a second window
// so its constructor sees the file. makeWindow replaces the unique_ptr, which destroys the first
// window. Saving as ICO depends on Qt's image format plugin for that format.
TEST_F(MainWindowTest, WindowIconComesFromTheIcoFolder) {
    ASSERT_TRUE(QDir(folder.path()).mkpath("ico"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(folder.path() + "/ico/qr.ico", "ICO"));
    makeWindow();
    EXPECT_FALSE(window->windowIcon().isNull());
}

}  // namespace
}  // namespace tervona::app::testing
