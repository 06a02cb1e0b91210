// The single print from the main window, with the operator's answers
// scripted and the printers given by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/main_form.h"
#include "app/main_window.h"
#include "app/panels/batch_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/program_windows.h"
#include "label/cjk_fonts.h"
#include "print/windows/a4_start_window.h"
#include "print/windows/print_config_window.h"
#include "tests/app/printing_windows_fixture.h"
#include "tests/settings/qt_printers.h"

namespace tervona::app {
namespace {

using Icon = label::OperatorDialogs::Icon;
using SinglePrint = testing::PrintingWindowsTest;

TEST_F(SinglePrint, ThreeCopiesOnTwoColumnsAreTwoPacedRowsThenTheCompletionMessage) {
    // The printers are the test's own, in this order, so index 1 below selects "Label printer".
    start({"Office laser", "Label printer"});
    printControl<QComboBox>("cb_printers")->setCurrentIndex(1);
    // Three copies on two columns fill ceil(3 / 2) = 2 rows. Each row is one job, and each job is
    // followed by one 2000 ms pace wait.
    useColumns(2);
    commands().edt_copys->setText("3");
    commands().btn_print_v->click();
    ASSERT_EQ(printing_->jobs.size(), 2u);
    EXPECT_EQ(printing_->jobs[0].printer, "Label printer");
    EXPECT_EQ(printing_->jobs[0].points, QSize(284, 57));
    EXPECT_EQ(pacer_.waits, (std::vector<int>{2000, 2000}));
    EXPECT_EQ(messageTexts(), QStringList{testing::kPrintDone});
}

// While copies wait for the pace, no other run can start: the batch start
// commands are off as the single ones are, and on again at the end.
TEST_F(SinglePrint, EveryOtherStartCommandIsOffWhileCopiesWaitForThePace) {
    // whileWaiting runs inside every pace wait, so it sees the buttons as they stand mid-run
    // rather than after the command returns.
    start({"Label printer"});
    useColumns(1);
    auto& batch = *windows_->main().form().batch;
    QStringList enabled;
    pacer_.whileWaiting = [&] {
        for (QPushButton* button : {batch.btn_start_v, batch.btn_batch_print, commands().btn_print_v,
                                    commands().btn_create})
            if (button->isEnabled()) enabled << button->objectName();
    };
    commands().edt_copys->setText("2");
    commands().btn_print_v->click();
    EXPECT_EQ(pacer_.waits.size(), 2u);
    EXPECT_TRUE(enabled.isEmpty()) << enabled.join(", ").toStdString();
    // Both batch starts must be re-enabled once the last copy's wait is over.
    EXPECT_TRUE(batch.btn_start_v->isEnabled());
    EXPECT_TRUE(batch.btn_batch_print->isEnabled());
}

// An empty printer list gives one warning and no job, yet the completion message still follows, so
// the command's end is reached.
TEST_F(SinglePrint, NoPrinterIsToldOnceAndTheCommandStillEnds) {
    start({});
    commands().edt_copys->setText("5");
    // The menu entry goes through the same path as the print button.
    windows_->main().menu().N_single_print->trigger();
    EXPECT_TRUE(printing_->jobs.empty());
    ASSERT_EQ(messageTexts(), (QStringList{"没有找到打印机！", testing::kPrintDone}));
    EXPECT_EQ(dialogs_.messages[0].icon, Icon::Warning);
}

TEST_F(SinglePrint, CancelTakesEffectBeforeTheNextCopy) {
    // Handing the cancel button to the fake printing makes cancel take effect while copies are
    // running. Only the first of three copies becomes a job, so the cancel is seen before each
    // further copy.
    start({"Label printer"});
    useColumns(1);
    printing_->cancel = commands().btn_pnt_cancel;
    commands().edt_copys->setText("3");
    commands().btn_print_v->click();
    EXPECT_EQ(printing_->jobs.size(), 1u);
    EXPECT_EQ(messageTexts(), QStringList{testing::kPrintDone});
}

// name becomes the test name suffix; copies is typed into the copies field; message is the only
// text expected.
struct RefusedCopies {
    std::string name;
    QString copies;
    QString message;
};

class SinglePrintRefuses : public SinglePrint, public ::testing::WithParamInterface<RefusedCopies> {};

// A refused count stops before any job and shows only its own message, with no completion message
// after it.
TEST_P(SinglePrintRefuses, BeforeTheFirstCopyWithoutCompletion) {
    start({"Label printer"});
    commands().edt_copys->setText(GetParam().copies);
    commands().btn_print_v->click();
    EXPECT_TRUE(printing_->jobs.empty());
    EXPECT_EQ(messageTexts(), QStringList{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(Copies, SinglePrintRefuses, ::testing::Values(
    RefusedCopies{"letters", "abc", "打印份数“abc”不是整数，打印已停止。"},
    RefusedCopies{"negative", "-2", "打印份数“-2”不是整数，打印已停止。"}),
    [](const auto& info) { return info.param.name; });

// An empty count is written back as "1" and prints once. A zero count prints nothing but still
// ends with the completion message, so both runs finish the same way.
TEST_F(SinglePrint, EmptyCopiesBecomeOneAndZeroCopiesPrintNothing) {
    start({"Label printer"});
    useColumns(1);
    commands().edt_copys->setText("");
    commands().btn_print_v->click();
    EXPECT_EQ(commands().edt_copys->text(), "1");
    EXPECT_EQ(printing_->jobs.size(), 1u);
    commands().edt_copys->setText("0");
    commands().btn_print_v->click();
    EXPECT_EQ(printing_->jobs.size(), 1u);
    EXPECT_EQ(messageTexts(), (QStringList{testing::kPrintDone, testing::kPrintDone}));
}

// The start window answers as the operator would, once it is shown.
void answerStartWindow(int row, int column, bool confirm) {
    // The zero-delay timer fires only once the event loop runs, which is while the click below is
    // blocked in the modal window. That makes the window the active modal widget at that moment.
    QTimer::singleShot(0, [=] {
        auto* window = qobject_cast<print::Tfrm_a4_position_re*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        // The lists follow the sheet from useA4(3, 2): three rows, two columns.
        EXPECT_EQ(window->cb_a4_rows->count(), 3);
        EXPECT_EQ(window->cb_a4_cols->count(), 2);
        EXPECT_EQ(window->cb_a4_rows->currentIndex(), 0);
        // Rows and columns are 1-based here and turned into 0-based list indices.
        window->cb_a4_rows->setCurrentIndex(row - 1);
        window->cb_a4_cols->setCurrentIndex(column - 1);
        if (confirm) window->btn_ok->click();
        else window->reject();
    });
}

// From row 2, column 2 of a 3 x 2 sheet, four copies: the sheet is sent after
// its last cell and the fourth copy alone on a second sheet, through Timer_re
// after the start window has closed.
TEST_F(SinglePrint, A4StartsAtTheChosenCellThroughTimerRe) {
    // On a 3 x 2 sheet, row 2, column 2 is cell (2 - 1) x 2 + 2 = 4 of 6. Copies 1 to 3 fill cells
    // 4, 5 and 6 and send the first sheet, and copy 4 starts a second sheet, so there are two
    // jobs.
    start({"Office laser"});
    useA4(3, 2);
    commands().edt_copys->setText("4");
    answerStartWindow(2, 2, true);
    commands().btn_print_v->click();
    EXPECT_TRUE(printing_->jobs.empty()) << "runs only after the window has closed";
    auto* timer = windows_->main().findChild<QTimer*>("Timer_re");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 30);
    // QTRY_COMPARE spins the event loop until Timer_re's 30 ms ticks have run the print.
    QTRY_COMPARE(messageTexts(), QStringList{testing::kPrintDone});
    EXPECT_FALSE(timer->isActive());
    ASSERT_EQ(printing_->jobs.size(), 2u);
    EXPECT_EQ(printing_->jobs[0].points, QSize(596, 842));
    EXPECT_TRUE(pacer_.waits.empty()) << "A4 sheets are not paced";
}

TEST_F(SinglePrint, A4StartWindowClosedWithoutOkPrintsNothing) {
    start({"Office laser"});
    useA4(3, 2);
    answerStartWindow(1, 1, false);
    commands().btn_print_v->click();
    EXPECT_EQ(messageTexts(), QStringList{testing::kPrintDone});
    EXPECT_FALSE(windows_->main().findChild<QTimer*>("Timer_re")->isActive());
    // Waiting 60 ms, twice Timer_re's interval, shows that no late tick prints after the window
    // was refused.
    QTest::qWait(60);
    EXPECT_TRUE(printing_->jobs.empty());
}

}  // namespace
}  // namespace tervona::app

namespace tervona::app {
namespace {

// The batch's start window: the same lists, OK starts Timer_batch instead.
TEST_F(SinglePrint, BatchStartWindowStartsTimerBatch) {
    start({"Office laser"});
    // The batch window's lists follow this 4 x 3 sheet, not the 3 x 2 one of the single print.
    useA4(4, 3);
    auto* window = windows_->main().findChild<print::Tfrm_a4_position*>("Tfrm_a4_position");
    ASSERT_NE(window, nullptr);
    window->show();
    EXPECT_EQ(window->cb_a4_rows->count(), 4);
    EXPECT_EQ(window->cb_a4_cols->count(), 3);
    EXPECT_TRUE(window->btn_ok->isEnabled());
    // Index 3 is row 4, the last row.
    window->cb_a4_rows->setCurrentIndex(3);
    window->btn_ok->click();
    auto* timer = windows_->main().findChild<QTimer*>("Timer_batch");
    EXPECT_TRUE(timer->isActive());
    // The timer is stopped here so that no batch run starts during the rest of the test.
    timer->stop();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->btn_ok->isEnabled()) << "a second click has no effect";
    EXPECT_FALSE(windows_->main().findChild<QTimer*>("Timer_re")->isActive());
    // Shown again: fresh lists at row 1, column 1, OK offered again.
    window->show();
    EXPECT_EQ(window->cb_a4_rows->currentIndex(), 0);
    EXPECT_TRUE(window->btn_ok->isEnabled());
    window->reject();
}

}  // namespace
}  // namespace tervona::app
