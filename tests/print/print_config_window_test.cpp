/*
 * Exercises how the print settings window reacts to the operator. It covers filtering of the
 * number fields and OK's margin checks, which show error messages, zero the failing margins and
 * keep the window open. It also covers the A4 cell sizes, the immediate effect of the column and
 * pace lists, and the load sequence run by the one-shot timer. Outcomes are read from the
 * fixture's recording dialogs, the layout the window writes and the window's visibility.
 */
#include "print/windows/print_config_window.h"

#include <QGroupBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/print/print_config_window_fixture.h"

namespace tervona::print::testing {
namespace {

TEST_F(PrintConfigWindowTest, TypingALetterEmptiesAnyNumberField) {
    check("cb_a4")->setChecked(true);  // enables the page fields for typing
    for (const char* name : {"edt_page_w", "edt_page_h", "edt_print_w", "edt_print_h", "edt_print_L", "edt_print_r",
                             "edt_print_t", "edt_print_b", "edt_a4_left", "edt_a4_right", "edt_a4_top", "edt_a4_bot"}) {
        QLineEdit* field = edit(name);
        // Ticking A4 first enables the page fields, so all twelve fields can be typed into.
        field->setText("12");
        EXPECT_EQ(field->text(), "12") << name;
        field->setFocus();
        field->end(false);
        // A letter after "12" empties the field rather than being dropped.
        QTest::keyClick(field, Qt::Key_A);
        EXPECT_EQ(field->text(), "") << name;
        // A text set by the program with an inner blank is emptied too, while leading blanks are
        // kept, as numberValue accepts them.
        field->setText("1 2");
        EXPECT_EQ(field->text(), "") << name;
        field->setText(" 7");
        EXPECT_EQ(field->text(), " 7") << name;
    }
}

// 25 + 25 equals the default width of 50, and a sum equal to the width is refused.
TEST_F(PrintConfigWindowTest, EqualLeftRightSumIsRefusedAndTheWindowStaysOpen) {
    window_->show();
    edit("edt_print_L")->setText("25");
    edit("edt_print_r")->setText("25");
    pressOk();
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, kWidthMessage);
    EXPECT_EQ(dialogs_.messages[0].icon, OperatorDialogs::Icon::Error);
    EXPECT_EQ(dialogs_.messages[0].buttons, OperatorDialogs::Buttons::Ok);
    // Only the two failing margin fields are zeroed; layout_ keeps the margins it had, here 0.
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
    // Width and height are 10. 9 + 1 and 4 + 6 each reach their limit, so both messages appear,
    // width first, and only the four margins are zeroed.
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
    // 25 + 24 = 49 is below the width of 50, so OK passes and layout_ takes the margins as typed.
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
    // With width 0, even zero margins give 0 + 0, which is not below 0, so every OK is refused
    // until a width is typed.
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
    // Emptied fields are written back with their defaults of 50, 20 and 0 on OK, and the layout is
    // derived from those.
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
    // On the A4 page, 210 / 5 columns = 42 and 297 / 20 rows = 14.85; the emptied page width is
    // refilled with 210.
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
    // Margins are taken from the page with no check: (210 − 200 − 100) / 5 columns = −18.
    edit("edt_a4_left")->setText("200");
    edit("edt_a4_right")->setText("100");
    pressOk();
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(layout_.labelWidthMm, -18.0f);
}

TEST_F(PrintConfigWindowTest, ChoosingAColumnCountTakesEffectAtOnceWithItsPicture) {
    for (const int index : {2, 3, 0, 1}) {
        // Each choice sets labelColumns to the index plus one at once, without OK, and shows the
        // matching cN picture.
        choose("cb_cols", index);
        EXPECT_EQ(layout_.labelColumns, index + 1);
        EXPECT_TRUE(near(shownIllustrationColour(), illustrationColour(index + 1))) << index;
    }
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PrintConfigWindowTest, ProgramSelectionOfAListRunsNoReaction) {
    // Program selection leaves labelColumns at 0 and rowsPerMinute at 30, the layout's default
    // values.
    list("cb_cols")->setCurrentIndex(3);
    list("cb_print_freq")->setCurrentIndex(0);
    EXPECT_EQ(layout_.labelColumns, 0);
    EXPECT_EQ(layout_.rowsPerMinute, 30);
}

TEST_F(PrintConfigWindowTest, MissingIllustrationLeavesAnEmptyBoxQuietly) {
    // With the picture folder gone, the column count is still set and the picture box is left
    // empty without any message.
    QDir(folder_.filePath("ico")).removeRecursively();
    choose("cb_cols", 2);
    EXPECT_EQ(layout_.labelColumns, 3);
    EXPECT_TRUE(control<QLabel>("Image_noa4")->pixmap().isNull());
    EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(PrintConfigWindowTest, ChoosingAPaceSetsRowsPerMinuteAtOnce) {
    // The list runs from fastest to slowest; index 5 is the default of 30.
    const int paces[] = {120, 90, 60, 50, 40, 30, 20, 10};
    for (int index = 0; index < 8; ++index) {
        choose("cb_print_freq", index);
        EXPECT_EQ(layout_.rowsPerMinute, paces[index]) << index;
    }
}

TEST_F(PrintConfigWindowTest, ListsLeftWithoutSelectionFallBackToTheirDefaults) {
    layout_.rowsPerMinute = 90;
    // With no selection, the handlers called directly reselect the defaults, the 30 item and the
    // first column, and write them, replacing the 90 set before.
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
    // Four columns at 10 per minute are set by the lists; OK on the label printer and then on A4
    // must leave both values as they are.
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
    // Unticking the first box left the second alone, but ticking it ticks the second too.
    check("cb_a4_pic")->setChecked(true);
    EXPECT_TRUE(check("cb_no_single")->isChecked());
}

// The settings load fills the hidden window's fields, then runs the reactions
// in its own order; a stored margin failure shows its message at start.
TEST_F(PrintConfigWindowTest, StoredValuesAppliedByTheLoadReactionsDeriveTheLayout) {
    // Width 30 with top 15 and bottom 5 over the default height of 20 gives 20, which is not below
    // 20, so the OK step raises only the height message and zeroes the top margin.
    edit("edt_print_w")->setText("30");
    edit("edt_print_t")->setText("15");
    edit("edt_print_b")->setText("5");
    // Index 2 is 60 per minute and index 1 is two columns; each takes effect only when its handler
    // runs.
    list("cb_print_freq")->setCurrentIndex(2);
    list("cb_cols")->setCurrentIndex(1);
    window_->cb_print_freqChange();
    window_->btn_OKClick();
    window_->cb_colsChange();
    window_->cb_a4Click();
    EXPECT_EQ(texts(dialogs_), (std::vector<QString>{kHeightMessage}));
    EXPECT_FALSE(window_->closeAllowed());
    // The window was never shown, so it stays hidden even though closing is refused.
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
    // The hook records each load and whether the timer had already stopped when it ran.
    window_->setConfigLoadHook([&] {
        ++loads;
        timerStoppedDuringLoad = !timer->isActive();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads > 0; }, 5000));
    // The extra 50 ms gives a repeated firing the chance to show up as a second load.
    QTest::qWait(50);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(timerStoppedDuringLoad);
    EXPECT_FALSE(timer->isActive());
}

}  // namespace
}  // namespace tervona::print::testing
