#include "print/print_config_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/app/recording_dialogs.h"

namespace tervona::print {
namespace {

using label::OperatorDialogs;

using app::testing::RecordingDialogs;

std::vector<QString> texts(const RecordingDialogs& dialogs) {
    std::vector<QString> all;
    for (const RecordingDialogs::Message& m : dialogs.messages) all.push_back(m.text);
    return all;
}

const QString kWidthMessage = QStringLiteral("左边距与右边距的和不能大于总宽度！");
const QString kHeightMessage = QStringLiteral("上边距与下边距的和不能大于总高度！");

// Each illustration cN.jpg is one flat colour, so the shown picture tells which file it is.
QColor illustrationColour(int columns) {
    static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colours[columns - 1];
}

class PrintConfigWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkpath("ico"));
        for (int columns = 1; columns <= 4; ++columns) {
            QImage picture(40, 30, QImage::Format_RGB32);
            picture.fill(illustrationColour(columns));
            ASSERT_TRUE(picture.save(folder_.filePath(QStringLiteral("ico/c%1.jpg").arg(columns)), "JPG"));
        }
        window_ = std::make_unique<Tfrm_Print_config>(folder_.path() + "/", dialogs_, layout_, QStringList{});
    }

    template <typename W>
    W* control(const char* name) {
        W* widget = window_->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* edit(const char* name) { return control<QLineEdit>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    QCheckBox* check(const char* name) { return control<QCheckBox>(name); }

    // The operator picks an item of a list (the program's own setCurrentIndex runs no reaction).
    void choose(const char* name, int index) {
        QComboBox* box = list(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void pressOk() { control<QPushButton>("btn_OK")->click(); }

    QColor shownIllustrationColour() {
        const QPixmap picture = control<QLabel>("Image_noa4")->pixmap();
        if (picture.isNull()) return {};
        return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
    }

    QTemporaryDir folder_;
    RecordingDialogs dialogs_;
    PrintLayout layout_;
    std::unique_ptr<Tfrm_Print_config> window_;
};

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

struct EditDefault {
    const char* name;
    const char* text;
    int maxLength;
};

TEST_F(PrintConfigWindowTest, EditFieldsStartAtTheirDefaults) {
    const EditDefault cases[] = {
        {"edt_page_w", "210", 32767}, {"edt_page_h", "297", 32767}, {"edt_print_w", "50", 3},
        {"edt_print_h", "20", 3},     {"edt_print_L", "0", 3},      {"edt_print_r", "0", 3},
        {"edt_print_t", "0", 3},      {"edt_print_b", "0", 3},      {"edt_a4_left", "0", 3},
        {"edt_a4_right", "0", 3},     {"edt_a4_top", "0", 3},       {"edt_a4_bot", "0", 3},
    };
    for (const EditDefault& c : cases) {
        QLineEdit* field = edit(c.name);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(field->maxLength(), c.maxLength) << c.name;
        EXPECT_EQ(field->alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << c.name;
    }
}

struct ListDefault {
    const char* name;
    int count;
    int selected;
    const char* selectedText;
};

TEST_F(PrintConfigWindowTest, ListsStartAtTheirDefaults) {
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
    EXPECT_TRUE(list("cb_pic_type")->isHidden());
}

TEST_F(PrintConfigWindowTest, WindowCaptionSizeAndOrientation) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("打印设置"));
    EXPECT_EQ(window_->width(), 640);
    EXPECT_EQ(control<QPushButton>("btn_OK")->text(), QStringLiteral("确定"));
    EXPECT_TRUE(control<QPushButton>("btn_OK")->isDefault());
    QObject* orientation = window_->findChild<QObject*>("rg_dir");
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->property("itemIndex").toInt(), 0);
    EXPECT_EQ(control<QLabel>("Image_noa4")->geometry().topLeft(), QPoint(318, 34));
    EXPECT_EQ(control<QLabel>("Image_a4")->geometry().topLeft(), QPoint(318, 34));
    EXPECT_TRUE(window_->closeAllowed());
}

TEST_F(PrintConfigWindowTest, PrinterListHoldsTheGivenPrintersWithTheFirstSelected) {
    EXPECT_EQ(list("cb_printers")->count(), 0);
    EXPECT_EQ(list("cb_printers")->currentIndex(), -1);

    Tfrm_Print_config withPrinters(folder_.path(), dialogs_, layout_, {"Zebra", "Office"});
    auto* printers = withPrinters.findChild<QComboBox*>("cb_printers");
    ASSERT_NE(printers, nullptr);
    EXPECT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->currentText(), "Zebra");
}

TEST_F(PrintConfigWindowTest, PaperKindSwitchesGroupsIllustrationsAndPageFields) {
    for (const bool a4 : {true, false, true}) {
        check("cb_a4")->setChecked(a4);
        EXPECT_EQ(!control<QGroupBox>("gb_a4")->isHidden(), a4);
        EXPECT_EQ(!control<QLabel>("Image_a4")->isHidden(), a4);
        EXPECT_EQ(control<QGroupBox>("gb_not_a4")->isHidden(), a4);
        EXPECT_EQ(control<QLabel>("Image_noa4")->isHidden(), a4);
        EXPECT_EQ(edit("edt_page_w")->isEnabled(), a4);
        EXPECT_EQ(edit("edt_page_h")->isEnabled(), a4);
    }
    EXPECT_FALSE(control<QLabel>("Image_a4")->pixmap().isNull());
}

TEST_F(PrintConfigWindowTest, StartsOnTheLabelPrinterWithOneColumnPicture) {
    EXPECT_FALSE(control<QGroupBox>("gb_not_a4")->isHidden());
    EXPECT_TRUE(control<QGroupBox>("gb_a4")->isHidden());
    EXPECT_FALSE(edit("edt_page_w")->isEnabled());
    EXPECT_TRUE(near(shownIllustrationColour(), illustrationColour(1)));
    EXPECT_EQ(layout_, PrintLayout{});  // creating the window changes no print value
}

TEST_F(PrintConfigWindowTest, TypingALetterEmptiesAnyNumberField) {
    check("cb_a4")->setChecked(true);  // enables the page fields for typing
    for (const char* name : {"edt_page_w", "edt_page_h", "edt_print_w", "edt_print_h", "edt_print_L", "edt_print_r",
                             "edt_print_t", "edt_print_b", "edt_a4_left", "edt_a4_right", "edt_a4_top", "edt_a4_bot"}) {
        QLineEdit* field = edit(name);
        field->setText("12");
        EXPECT_EQ(field->text(), "12") << name;
        field->setFocus();
        field->end(false);
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_EQ(field->text(), "") << name;
        field->setText("1 2");
        EXPECT_EQ(field->text(), "") << name;
        field->setText(" 7");
        EXPECT_EQ(field->text(), " 7") << name;
    }
}

TEST_F(PrintConfigWindowTest, EqualLeftRightSumIsRefusedAndTheWindowStaysOpen) {
    window_->show();
    edit("edt_print_L")->setText("25");
    edit("edt_print_r")->setText("25");
    pressOk();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, kWidthMessage);
    EXPECT_EQ(dialogs_.messages[0].icon, OperatorDialogs::Icon::Error);
    EXPECT_EQ(dialogs_.messages[0].buttons, OperatorDialogs::Buttons::Ok);
    EXPECT_EQ(edit("edt_print_L")->text(), "0");
    EXPECT_EQ(edit("edt_print_r")->text(), "0");
    EXPECT_EQ(layout_.marginLeftMm, 0);
    EXPECT_EQ(layout_.marginRightMm, 0);
    EXPECT_FALSE(window_->closeAllowed());
    EXPECT_TRUE(window_->isVisible());

    // Neither the close box nor Escape closes it now.
    window_->close();
    EXPECT_TRUE(window_->isVisible());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->isVisible());
    window_->reject();
    EXPECT_TRUE(window_->isVisible());

    // The zeroed fields pass on the next OK, which closes the window.
    pressOk();
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_TRUE(window_->closeAllowed());
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(PrintConfigWindowTest, BothChecksReportInOrderAndZeroTheirOwnFields) {
    window_->show();
    edit("edt_print_w")->setText("10");
    edit("edt_print_h")->setText("10");
    edit("edt_print_L")->setText("9");
    edit("edt_print_r")->setText("1");
    edit("edt_print_t")->setText("4");
    edit("edt_print_b")->setText("6");
    pressOk();
    EXPECT_EQ(texts(dialogs_), (std::vector<QString>{kWidthMessage, kHeightMessage}));
    for (const char* name : {"edt_print_L", "edt_print_r", "edt_print_t", "edt_print_b"}) {
        EXPECT_EQ(edit(name)->text(), "0") << name;
    }
    EXPECT_EQ(edit("edt_print_w")->text(), "10");
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(PrintConfigWindowTest, OneLessThanTheWidthIsAcceptedAndCloses) {
    window_->show();
    edit("edt_print_L")->setText("25");
    edit("edt_print_r")->setText("24");
    pressOk();
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(layout_.marginLeftMm, 25);
    EXPECT_EQ(layout_.marginRightMm, 24);
    EXPECT_EQ(layout_.labelWidthMm, 50.0f);
    EXPECT_FALSE(layout_.a4Sheet);
}

TEST_F(PrintConfigWindowTest, ZeroWidthRefusesEveryOkUntilAWidthIsEntered) {
    window_->show();
    edit("edt_print_w")->setText("0");
    pressOk();
    pressOk();
    EXPECT_EQ(texts(dialogs_), (std::vector<QString>{kWidthMessage, kWidthMessage}));
    EXPECT_TRUE(window_->isVisible());
    edit("edt_print_w")->setText("40");
    pressOk();
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(layout_.labelWidthMm, 40.0f);
}

TEST_F(PrintConfigWindowTest, OkRefillsEmptiedFields) {
    for (const char* name : {"edt_print_w", "edt_print_h", "edt_print_L", "edt_print_b"}) edit(name)->clear();
    pressOk();
    EXPECT_EQ(edit("edt_print_w")->text(), "50");
    EXPECT_EQ(edit("edt_print_h")->text(), "20");
    EXPECT_EQ(edit("edt_print_L")->text(), "0");
    EXPECT_EQ(edit("edt_print_b")->text(), "0");
    EXPECT_EQ(layout_.labelWidthMm, 50.0f);
    EXPECT_EQ(layout_.labelHeightMm, 20.0f);
}

TEST_F(PrintConfigWindowTest, A4DefaultsGiveCellsOf42By14_85) {
    check("cb_a4")->setChecked(true);
    edit("edt_page_w")->clear();
    pressOk();
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(layout_.a4Sheet);
    EXPECT_EQ(layout_.labelWidthMm, 42.0f);
    EXPECT_EQ(layout_.labelHeightMm, 14.85f);
    EXPECT_EQ(layout_.sheetRows, 20);
    EXPECT_EQ(layout_.sheetColumns, 5);
    EXPECT_EQ(layout_.marginLeftMm, 0);
    EXPECT_EQ(edit("edt_page_w")->text(), "210");
}

TEST_F(PrintConfigWindowTest, A4NeverRefusesEvenMarginsWiderThanThePage) {
    window_->show();
    check("cb_a4")->setChecked(true);
    edit("edt_a4_left")->setText("200");
    edit("edt_a4_right")->setText("100");
    pressOk();
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(layout_.labelWidthMm, -18.0f);
}

TEST_F(PrintConfigWindowTest, ChoosingAColumnCountTakesEffectAtOnceWithItsPicture) {
    for (const int index : {2, 3, 0, 1}) {
        choose("cb_cols", index);
        EXPECT_EQ(layout_.labelColumns, index + 1);
        EXPECT_TRUE(near(shownIllustrationColour(), illustrationColour(index + 1))) << index;
    }
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PrintConfigWindowTest, ProgramSelectionOfAListRunsNoReaction) {
    list("cb_cols")->setCurrentIndex(3);
    list("cb_print_freq")->setCurrentIndex(0);
    EXPECT_EQ(layout_.labelColumns, 0);
    EXPECT_EQ(layout_.rowsPerMinute, 30);
}

TEST_F(PrintConfigWindowTest, MissingIllustrationLeavesAnEmptyBoxQuietly) {
    QDir(folder_.filePath("ico")).removeRecursively();
    choose("cb_cols", 2);
    EXPECT_EQ(layout_.labelColumns, 3);
    EXPECT_TRUE(control<QLabel>("Image_noa4")->pixmap().isNull());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PrintConfigWindowTest, ChoosingAPaceSetsRowsPerMinuteAtOnce) {
    const int paces[] = {120, 90, 60, 50, 40, 30, 20, 10};
    for (int index = 0; index < 8; ++index) {
        choose("cb_print_freq", index);
        EXPECT_EQ(layout_.rowsPerMinute, paces[index]) << index;
    }
}

TEST_F(PrintConfigWindowTest, ListsLeftWithoutSelectionFallBackToTheirDefaults) {
    layout_.rowsPerMinute = 90;
    list("cb_print_freq")->setCurrentIndex(-1);
    list("cb_cols")->setCurrentIndex(-1);
    window_->cb_print_freqChange();
    window_->cb_colsChange();
    EXPECT_EQ(list("cb_print_freq")->currentText(), "30");
    EXPECT_EQ(layout_.rowsPerMinute, 30);
    EXPECT_EQ(list("cb_cols")->currentIndex(), 0);
    EXPECT_EQ(layout_.labelColumns, 1);
}

TEST_F(PrintConfigWindowTest, OkLeavesPaceAndColumnsToTheirLists) {
    choose("cb_cols", 3);
    choose("cb_print_freq", 7);
    pressOk();
    check("cb_a4")->setChecked(true);
    pressOk();
    EXPECT_EQ(layout_.labelColumns, 4);
    EXPECT_EQ(layout_.rowsPerMinute, 10);
}

TEST_F(PrintConfigWindowTest, TickingSaveSheetPictureAlsoTicksNoSinglePictures) {
    check("cb_a4_pic")->setChecked(false);
    check("cb_no_single")->setChecked(false);
    EXPECT_FALSE(check("cb_no_single")->isChecked());
    check("cb_a4_pic")->setChecked(true);
    EXPECT_TRUE(check("cb_no_single")->isChecked());
}

// The settings load fills the hidden window's fields, then runs the reactions
// in its own order; a stored margin failure shows its message at start.
TEST_F(PrintConfigWindowTest, StoredValuesAppliedByTheLoadReactionsDeriveTheLayout) {
    edit("edt_print_w")->setText("30");
    edit("edt_print_t")->setText("15");
    edit("edt_print_b")->setText("5");
    list("cb_print_freq")->setCurrentIndex(2);
    list("cb_cols")->setCurrentIndex(1);
    window_->cb_print_freqChange();
    window_->btn_okClick();
    window_->cb_colsChange();
    window_->cb_a4Click();
    EXPECT_EQ(texts(dialogs_), (std::vector<QString>{kHeightMessage}));
    EXPECT_FALSE(window_->closeAllowed());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(layout_.rowsPerMinute, 60);
    EXPECT_EQ(layout_.labelColumns, 2);
    EXPECT_EQ(layout_.labelWidthMm, 30.0f);
    EXPECT_EQ(layout_.marginTopMm, 0);
    EXPECT_TRUE(near(shownIllustrationColour(), illustrationColour(2)));
}

TEST_F(PrintConfigWindowTest, ConfigLoadTimerFiresOnceAboutASecondAfterCreation) {
    QTimer* timer = window_->Timer_configload();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->objectName(), "Timer_configload");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_TRUE(timer->isActive());

    int loads = 0;
    bool timerStoppedDuringLoad = false;
    window_->setConfigLoadHook([&] {
        ++loads;
        timerStoppedDuringLoad = !timer->isActive();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(timerStoppedDuringLoad);
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace tervona::print
