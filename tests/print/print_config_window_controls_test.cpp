/*
 * Checks the print settings window as it first appears and its look. This covers field defaults
 * and alignment, how many characters the operator may type, list contents and selections, check
 * box captions and visibility, group and label captions, size and title, and the printer list. It
 * also covers how ticking A4 swaps the label-printer and sheet groups. Every control is found by
 * object name through the fixture helpers, so a renamed control fails here first.
 */
#include "print/windows/print_config_window.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "print/windows/radio_group.h"
#include "tests/print/print_config_window_fixture.h"

namespace tervona::print::testing {
namespace {

struct EditDefault {
    const char* name;
    const char* text;
    // The page fields keep all four typed digits; every other field stops after three.
    const char* typed;      // what typing "1234" into the emptied field leaves
    // Backspace turns "98765" into "9876". The page fields then take the "1", while the others,
    // already above three characters, refuse it and stay at "9876".
    const char* shortened;  // "98765" put in by the program, then Backspace and "1" typed
};

// Default text and typing results for each of the twelve number fields, in the order the checks
// walk them.
const EditDefault kEdits[] = {
    {"edt_page_w", "210", "1234", "98761"}, {"edt_page_h", "297", "1234", "98761"},
    {"edt_print_w", "50", "123", "9876"},   {"edt_print_h", "20", "123", "9876"},
    {"edt_print_L", "0", "123", "9876"},    {"edt_print_r", "0", "123", "9876"},
    {"edt_print_t", "0", "123", "9876"},    {"edt_print_b", "0", "123", "9876"},
    {"edt_a4_left", "0", "123", "9876"},    {"edt_a4_right", "0", "123", "9876"},
    {"edt_a4_top", "0", "123", "9876"},     {"edt_a4_bot", "0", "123", "9876"},
};

TEST_F(PrintConfigWindowTest, EditFieldsStartAtTheirDefaultsCentred) {
    for (const EditDefault& c : kEdits) {
        QLineEdit* field = edit(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << c.name;
        // Masking with AlignHCenter checks the centring whatever vertical alignment is combined
        // with it.
        EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << c.name;
    }
}

// The operator types at most three characters into the label and sheet fields;
// a longer text put in by the program (a stored setting) stays whole.
TEST_F(PrintConfigWindowTest, TypingIsLimitedWhereTheFieldSaysButStoredTextsStayWhole) {
    check("cb_a4")->setChecked(true);  // enables the page fields for typing
    for (const EditDefault& c : kEdits) {
        QLineEdit* field = edit(c.name);
        ASSERT_NE(field, nullptr);
        // The field is emptied first so the typed digits alone decide what the length limit keeps.
        field->clear();
        QTest::keyClicks(field, "1234");
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed)) << c.name;
        // Text set by the program bypasses the typing limit, as a stored setting would.
        field->setText("98765");
        EXPECT_EQ(field->text(), "98765") << c.name;
        // A longer stored text can be shortened, but not grown again.
        field->setFocus();
        // end(false) moves the cursor to the end without selecting, so Backspace removes the last
        // digit.
        field->end(false);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "1");
        EXPECT_EQ(field->text(), QString::fromLatin1(c.shortened)) << c.name;
    }
}

struct ListDefault {
    const char* name;
    int count;
    int selected;
    const char* selectedText;
};

TEST_F(PrintConfigWindowTest, ListsStartAtTheirDefaults) {
    // Each row gives the item count, the selected index and its text. cb_print_freq index 5 is 30
    // per minute, and the sheet row and column lists hold 1 to 50, so index 19 reads "20" and
    // index 4 reads "5".
    const ListDefault cases[] = {
        {"cb_cols", 4, 0, "单列（标签打印机，不适用 A4 整版打印）"},
        {"cb_print_freq", 8, 5, "30"},
        {"cb_a4_rows", 50, 19, "20"},
        {"cb_a4_cols", 50, 4, "5"},
        {"cb_pic_type", 2, 0, "PNG"},
    };
    for (const ListDefault& c : cases) {
        QComboBox* box = list(c.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->count(), c.count) << c.name;
        EXPECT_EQ(box->currentIndex(), c.selected) << c.name;
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.selectedText)) << c.name;
        // None of the lists may be editable, so only their items can be chosen.
        EXPECT_FALSE(box->isEditable()) << c.name;
    }
    EXPECT_EQ(list("cb_cols")->itemText(2), QStringLiteral("3  列（标签打印机，不适用 A4 整版打印）"));
    EXPECT_EQ(list("cb_a4_rows")->itemText(49), "50");
}

struct CheckDefault {
    const char* name;
    const char* caption;
    bool checked;
    bool shown;
};

TEST_F(PrintConfigWindowTest, CheckBoxesStartAtTheirDefaultsAndTwoStayHidden) {
    // The last two boxes start ticked but hidden, so their values count without the operator
    // seeing them.
    const CheckDefault cases[] = {
        {"cb_a4", "A4 版打印纸", false, true},
        {"cb_centerPrinter", "宽幅的居中打印", true, true},
        {"cb_a4_pic", "保存A4版拼图", true, false},
        {"cb_no_single", "不存单个条码图", true, false},
    };
    for (const CheckDefault& c : cases) {
        QCheckBox* box = check(c.name);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(box->isChecked(), c.checked) << c.name;
        EXPECT_EQ(!box->isHidden(), c.shown) << c.name;
    }
    // The picture type list is hidden as well, next to the two hidden boxes.
    EXPECT_TRUE(list("cb_pic_type")->isHidden());
    EXPECT_EQ(check("cb_centerPrinter")->toolTip(), QStringLiteral("宽幅的小标签打印机，默认标签居中放置"));
}

TEST_F(PrintConfigWindowTest, GroupsCarryTheirCaptions) {
    EXPECT_EQ(control<QGroupBox>("gb_not_a4")->title(), QStringLiteral("标签打印机（支持常见的热敏打印机）"));
    EXPECT_EQ(control<QGroupBox>("gb_a4")->title(), QStringLiteral("A4版打印机（A4 整版排版 ）"));
    EXPECT_EQ(control<QGroupBox>("rg_dir")->title(), QStringLiteral("排版方向"));
}

// Every caption the window shows besides its controls' own texts.
TEST_F(PrintConfigWindowTest, CaptionsSubGroupsAndOrientationItemsReadAsTheOperatorKnowsThem) {
    QStringList labels;
    // All QLabel children are gathered and each caption is only looked up in them, so extra labels
    // do not fail the check.
    for (const QLabel* label : window_->findChildren<QLabel*>()) labels << label->text();
    for (const char* caption : {"请设置标签尺寸（毫米），并选择打印纸类型  ===>>>", "宽", "高", "毫米", "打印纸宽度",
                                "打印纸高度", "左边距", "右边距", "上边距", "下边距", "每分钟打印", "行条码", "行数",
                                "列数"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    }
    QStringList titles;
    for (const QGroupBox* group : window_->findChildren<QGroupBox*>()) titles << group->title();
    for (const char* title : {"单个标签尺寸（毫米）", "整体排版（毫米）", "排列布局", "A4 版空白边距（毫米），不是每个标签的"}) {
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title;
    }
    // The orientation group holds exactly two buttons: upright first, then landscape.
    auto* orientation = control<RadioGroup>("rg_dir");
    ASSERT_EQ(orientation->count(), 2);
    EXPECT_EQ(orientation->button(0)->text(), QStringLiteral("纵向（宽210毫米，高297毫米）"));
    EXPECT_EQ(orientation->button(1)->text(), QStringLiteral("横向（宽297毫米，高210毫米）"));
}

TEST_F(PrintConfigWindowTest, WindowCaptionSizeAndOrientation) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("打印设置"));
    EXPECT_EQ(window_->width(), 640);
    EXPECT_EQ(control<QPushButton>("btn_OK")->text(), QStringLiteral("确定"));
    EXPECT_TRUE(control<QPushButton>("btn_OK")->isDefault());
    // rg_dir is read as a plain QObject through its itemIndex property, so the check also holds
    // that the group exposes that property; 0 is the upright item.
    QObject* orientation = window_->findChild<QObject*>("rg_dir");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->property("itemIndex").toInt(), 0);
    // Both illustrations sit at the same spot, since only one of them is shown at a time.
    EXPECT_EQ(control<QLabel>("Image_noa4")->geometry().topLeft(), QPoint(318, 34));
    EXPECT_EQ(control<QLabel>("Image_a4")->geometry().topLeft(), QPoint(318, 34));
    EXPECT_TRUE(window_->closeAllowed());
}

TEST_F(PrintConfigWindowTest, PrinterListHoldsTheGivenPrintersWithTheFirstSelected) {
    // The fixture's window was given no printers, so its list is empty with no selection.
    EXPECT_EQ(list("cb_printers")->count(), 0);
    EXPECT_EQ(list("cb_printers")->currentIndex(), -1);

    // A second window is built here with two printers; the first one given must be selected.
    Tfrm_Print_config withPrinters(folder_.path(), dialogs_, layout_, {"Zebra", "Office"});
    auto* printers = withPrinters.findChild<QComboBox*>("cb_printers");
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->currentText(), "Zebra");
}

TEST_F(PrintConfigWindowTest, PaperKindSwitchesGroupsIllustrationsAndPageFields) {
    // Ticking, unticking and ticking again checks that the switch works both ways and does not
    // depend on the start state.
    for (const bool a4 : {true, false, true}) {
        check("cb_a4")->setChecked(a4);
        EXPECT_EQ(!control<QGroupBox>("gb_a4")->isHidden(), a4);
        EXPECT_EQ(!control<QLabel>("Image_a4")->isHidden(), a4);
        EXPECT_EQ(control<QGroupBox>("gb_not_a4")->isHidden(), a4);
        EXPECT_EQ(control<QLabel>("Image_noa4")->isHidden(), a4);
        // The page size fields are typed into only on A4 sheets.
        EXPECT_EQ(edit("edt_page_w")->isEnabled(), a4);
        EXPECT_EQ(edit("edt_page_h")->isEnabled(), a4);
    }
    // The A4 illustration has a picture even though the fixture writes only the column pictures.
    EXPECT_FALSE(control<QLabel>("Image_a4")->pixmap().isNull());
}

TEST_F(PrintConfigWindowTest, StartsOnTheLabelPrinterWithOneColumnPicture) {
    EXPECT_FALSE(control<QGroupBox>("gb_not_a4")->isHidden());
    EXPECT_TRUE(control<QGroupBox>("gb_a4")->isHidden());
    EXPECT_FALSE(edit("edt_page_w")->isEnabled());
    // One column is the first list item, so the picture must be the c1 file's colour.
    EXPECT_TRUE(near(shownIllustrationColour(), illustrationColour(1)));
    // The window writes into layout_, which must still equal a default PrintLayout right after
    // construction.
    EXPECT_EQ(layout_, label::PrintLayout{});  // creating the window changes no print value
}

}  // namespace
}  // namespace tervona::print::testing
