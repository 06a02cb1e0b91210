// "批量打印" and the A4 batch from the main window, with the printers given by
// the test and the operator's answers scripted: the jobs sent, the labels on
// them, and the messages in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "app/panels/batch_panel.h"
#include "print/windows/a4_start_window.h"
#include "tests/app/printing_windows_fixture.h"
#include "tests/label/symbol_readers.h"

namespace tervona::app {
namespace {

using Icon = label::OperatorDialogs::Icon;
using testing::kPrintDone;

class BatchPrint : public testing::PrintingWindowsTest {
protected:
    BatchPanel& batch() { return *windows_->main().form().batch; }

    // folder.dll: pictures go to `path` without asking.
    void writeFolderPolicy(const QString& path) {
        QFile policy(QString::fromStdString(folder().string()) + "/folder.dll");
        ASSERT_TRUE(policy.open(QIODevice::WriteOnly));
        policy.write("1\r\n" + path.toUtf8() + "\r\n");
    }

    void serial(const QString& start, int quantity) {
        batch().cb_autoadd->setChecked(true);
        batch().edt_start->setText(start);
        batch().edt_qty->setText(QString::number(quantity));
    }

    // What zbar reads in each of the `cells` cells across a printed row.
    std::vector<std::string> row(const QImage& picture, int cells) {
        std::vector<std::string> found;
        const int w = picture.width() / cells;
        for (int c = 0; c < cells; ++c) {
            const auto codes = label::testing::readQrCodes(picture.copy(c * w, 0, w, picture.height()));
            found.push_back(codes.size() == 1 ? codes[0] : codes.empty() ? "" : "<several>");
        }
        return found;
    }
};

// The batch's start window answers as the operator would, once it is shown.
void answerBatchStartWindow(int row, int column, bool confirm) {
    QTimer::singleShot(0, [=] {
        auto* window = qobject_cast<print::Tfrm_a4_position*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->cb_a4_rows->setCurrentIndex(row - 1);
        window->cb_a4_cols->setCurrentIndex(column - 1);
        if (confirm) window->btn_ok->click();
        else window->reject();
    });
}

TEST_F(BatchPrint, TwoColumnsOddCountArePacedRowsFlushedAtTheLastItem) {
    start({"Office laser", "Label printer"});
    printControl<QComboBox>("cb_printers")->setCurrentIndex(1);
    useColumns(2);
    serial("ROW001", 3);
    batch().btn_batch_print->click();
    ASSERT_EQ(printing_->jobs.size(), 2u);
    EXPECT_EQ(printing_->jobs[0].printer, "Label printer");
    EXPECT_EQ(row(printing_->jobs[0].picture, 2), (std::vector<std::string>{"ROW001", "ROW002"}));
    EXPECT_EQ(row(printing_->jobs[1].picture, 2), (std::vector<std::string>{"ROW003", ""}));
    EXPECT_EQ(pacer_.waits, (std::vector<int>{2000, 2000}));
    EXPECT_EQ(batch().lb_progress->text(), "3 / 3");
    EXPECT_EQ(messageTexts(), QStringList{kPrintDone});
}

// The failure's own message is the last word: no "打印完成" after it.
TEST_F(BatchPrint, NoPrinterIsToldOnceNothingIsPlacedAndTheCommandEnds) {
    start({});
    serial("ROW001", 5);
    batch().btn_batch_print->click();
    EXPECT_TRUE(printing_->jobs.empty());
    ASSERT_EQ(messageTexts(), QStringList{"没有找到打印机！"});
    EXPECT_EQ(dialogs_.messages[0].icon, Icon::Warning);
    EXPECT_EQ(batch().lb_progress->text(), "000 / 000") << "no item was made";
}

class BatchPrintCancel : public BatchPrint, public ::testing::WithParamInterface<bool> {};

// Three across, seven items; "取消" is clicked once item 4 is in the memo:
// item 4 still goes onto the sheet, its row is never sent, and the run does
// not claim to be done. Verified, the full row being read back still goes
// out. Started again, the run begins at item 4, the first not printed.
TEST_P(BatchPrintCancel, LeavesTheUnfinishedRowUnprintedAndStartsAgainAtIt) {
    start({"Label printer"});
    useColumns(3);
    serial("ROW001", 7);
    batch().cb_verify->setChecked(GetParam());
    QObject::connect(windows_->main().findChild<QPlainTextEdit*>("Memo1"), &QPlainTextEdit::textChanged,
                     batch().btn_cancel, [this] {
                         if (windows_->main().findChild<QPlainTextEdit*>("Memo1")->toPlainText() == "ROW004")
                             batch().btn_cancel->click();
                     });
    batch().btn_batch_print->click();
    ASSERT_EQ(printing_->jobs.size(), 1u);
    EXPECT_EQ(row(printing_->jobs[0].picture, 3), (std::vector<std::string>{"ROW001", "ROW002", "ROW003"}));
    EXPECT_EQ(batch().lb_progress->text(), "4 / 7");
    EXPECT_EQ(messageTexts(), QStringList{"取消成功！"});
    EXPECT_EQ(batch().edt_from->text(), "4");
}

INSTANTIATE_TEST_SUITE_P(Verification, BatchPrintCancel, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "verified" : "unverified"); });

TEST_F(BatchPrint, A4StartWindowClosedWithoutOkRunsNothingAndClaimsNothing) {
    start({"Office laser"});
    useA4(3, 2);
    serial("A4-01", 2);
    answerBatchStartWindow(1, 1, false);
    batch().btn_batch_print->click();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(windows_->main().findChild<QTimer*>("Timer_batch")->isActive());
    QTest::qWait(60);
    EXPECT_TRUE(printing_->jobs.empty());
}

// From row 2, column 2 of 3 x 2 cells, four items through Timer_batch: three
// on the first sheet, the fourth alone on a second; then the message.
TEST_F(BatchPrint, A4FromTheChosenCellSpillsOntoASecondSheetThenTells) {
    start({"Office laser"});
    useA4(3, 2);
    serial("A4-01", 4);
    answerBatchStartWindow(2, 2, true);
    batch().btn_batch_print->click();
    EXPECT_TRUE(printing_->jobs.empty()) << "runs only after the window has closed";
    QTRY_COMPARE(messageTexts(), QStringList{kPrintDone});
    ASSERT_EQ(printing_->jobs.size(), 2u);
    EXPECT_EQ(printing_->jobs[0].points, QSize(596, 842));
    EXPECT_TRUE(pacer_.waits.empty()) << "A4 sheets are not paced";
}

// A batch to pictures with the A4 sheet chosen writes the sheets only, named
// after their first label, and the completion box counts the items.
TEST_F(BatchPrint, A4BatchToPicturesWritesSheetsOnlyAndCountsItems) {
    QTemporaryDir out;
    writeFolderPolicy(out.path());
    start({"Office laser"});
    useA4(2, 2);
    serial("S1", 5);
    answerBatchStartWindow(1, 1, true);
    batch().btn_start_v->click();
    QTRY_COMPARE(messageTexts(), QStringList{"5 个全部完成，是否打开文件夹查看？"});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{"S1_A4.png", "S5_A4.png"}));
    EXPECT_EQ(label::testing::readQrCodes(QImage(out.filePath("S5_A4.png"))), (std::vector<std::string>{"S5"}));
    EXPECT_TRUE(printing_->jobs.empty());
}

// Label files need no print sheet: a row of four labels 9000 pixels wide is
// too wide to print, but does not stop a run that only writes pictures.
TEST_F(BatchPrint, ARunToLabelFilesIsNotHeldToThePrintSheet) {
    QTemporaryDir out;
    writeFolderPolicy(out.path());
    start({"Label printer"});
    useColumns(4);
    windows_->main().findChild<QLineEdit*>("edt_all_w")->setText("9000");
    serial("F1", 2);
    batch().btn_start_v->click();
    EXPECT_EQ(messageTexts(), QStringList{"2 个全部完成，是否打开文件夹查看？"});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{"F1.png", "F2.png"}));
}

// Nothing to make is an empty bar, not the moving bar of a busy run.
TEST_F(BatchPrint, QuantityZeroShowsAnEmptyBarAndClaimsNoPrint) {
    start({"Label printer"});
    serial("Z1", 0);
    batch().btn_batch_print->click();
    const QProgressBar* bar = windows_->main().findChild<QProgressBar*>("ProgressBar1");
    EXPECT_LT(bar->minimum(), bar->maximum()) << "a busy bar";
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_TRUE(printing_->jobs.empty());
    EXPECT_FALSE(messageTexts().contains(kPrintDone)) << messageTexts().join(" | ").toStdString();
}

// The print settings changed to more rows but not confirmed: the run places
// by the confirmed 3 x 2 layout, so the start window offers its cells only.
TEST_F(BatchPrint, A4StartWindowOffersOnlyTheCellsOfTheConfirmedLayout) {
    start({"Office laser"});
    useA4(3, 2);
    QComboBox* printRows = printControl<QComboBox>("cb_a4_rows");
    printRows->setCurrentIndex(printRows->count() - 1);
    ASSERT_GT(printRows->currentIndex() + 1, 3);
    serial("A4-01", 1);
    int rows = -1, columns = -1;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<print::Tfrm_a4_position*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        rows = window->cb_a4_rows->count();
        columns = window->cb_a4_cols->count();
        window->reject();
    });
    batch().btn_batch_print->click();
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 2);
}

}  // namespace
}  // namespace tervona::app
