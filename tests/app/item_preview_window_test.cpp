// "预览数据" with the operator's input scripted: ticks, ranges good and bad,
// copies from a workbook column, a row previewed without writing, and a run
// of the chosen items read back.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <map>

#include "app/batch_commands.h"
#include "app/item_preview_window.h"
#include "app/main_form.h"
#include "app/panels/batch_panel.h"
#include "tests/app/main_window_fixture.h"
#include "tests/label/symbol_readers.h"

namespace tervona::app::testing {
namespace {

// Answers the folder question with folderAnswer. While that is unset, the answer is empty, as if
// the operator cancelled.
class PreviewDialogs : public WindowDialogs {
public:
    std::optional<QString> folderAnswer;
    std::optional<QString> chooseFolder(const QString&, const QString&) override { return folderAnswer; }
};

// Rows 1 and 4 share a name; row 2 asks for no label.
const QByteArray kCopiesWorkbook = "A1,dup,,2\nB2,b,,0\nC3,c\nD4,dup,,3\nE5,e,,\n";

// Replaces the base fixture's window with one built on previewDialogs, so folder questions during
// a run are answered with the out directory.
class ItemPreviewTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The base window is destroyed first, so only the new window exists when the test finds
        // controls.
        window.reset();
        window = std::make_unique<TfrmMain>(previewDialogs, folder.path() + "/");
        window->show();
        previewDialogs.folderAnswer = out.path();
    }
    // Writes the five-row CSV into the fixture folder and returns its path, which chooseWorkbook
    // puts in the file caption.
    QString workbook() {
        QFile file(folder.filePath("sheet.csv"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCopiesWorkbook);
        return file.fileName();
    }
    // As the workbook chooser does.
    void chooseWorkbook() {
        // Automatic content is turned off so that the workbook, not the automatic numbers, becomes
        // the source.
        control<QCheckBox>("cb_autoadd")->setChecked(false);
        control<QLabel>("lb_xfile")->setText(workbook());
        window->form().batch->sourceChanged();
    }
    BatchCommands& commands() { return window->batchCommands(); }
    QStringList written() const { return QDir(out.path()).entryList({"*.png"}, QDir::Files, QDir::Name); }
    // Gives 1-based row numbers of rows whose Number column is checked, to match the numbers typed
    // in a range.
    static std::vector<int> ticked(ItemTableModel& model) {
        std::vector<int> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.data(model.index(row, ItemTableModel::Number), Qt::CheckStateRole).toInt() == Qt::Checked)
                rows.push_back(row + 1);
        return rows;
    }

    QTemporaryDir out;
    PreviewDialogs previewDialogs;
};

// With automatic content off and no file chosen, there is no source and the button is disabled.
TEST_F(ItemPreviewTest, ButtonIsEnabledWhileASourceIsChosen) {
    QPushButton* button = control<QPushButton>("btn_preview_data");
    control<QCheckBox>("cb_autoadd")->setChecked(false);
    EXPECT_FALSE(button->isEnabled());
    control<QCheckBox>("cb_autoadd")->setChecked(true);
    EXPECT_TRUE(button->isEnabled());
    chooseWorkbook();
    EXPECT_TRUE(button->isEnabled());
}

// The runner stands in for showing the window. Its check results follow here, and its return value
// decides whether the ticks are kept.
TEST_F(ItemPreviewTest, TableShowsTheRunsItemsWithCopiesAndRangesTickExactlyThoseRows) {
    chooseWorkbook();
    bool shown = false;
    commands().setItemPreviewRunner([&](ItemPreviewWindow& preview) {
        shown = true;
        ItemTableModel& model = preview.model();
        EXPECT_EQ(model.rowCount(), 5);
        EXPECT_EQ(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("份数"));
        EXPECT_EQ(model.data(model.index(3, ItemTableModel::Content), Qt::DisplayRole).toString(), "D4");
        EXPECT_EQ(model.data(model.index(3, ItemTableModel::PictureName), Qt::DisplayRole).toString(), "dup");
        EXPECT_EQ(model.data(model.index(3, ItemTableModel::Copies), Qt::DisplayRole).toInt(), 3);
        // Row B2 asks for 0 copies yet starts ticked. The ticks follow the range, not the copy
        // counts.
        EXPECT_EQ(model.data(model.index(1, ItemTableModel::Copies), Qt::DisplayRole).toInt(), 0);
        EXPECT_EQ(ticked(model), (std::vector<int>{1, 2, 3, 4, 5}));

        preview.btn_none->click();
        EXPECT_TRUE(ticked(model).empty());
        EXPECT_FALSE(preview.btn_ok->isEnabled());
        preview.btn_all->click();
        EXPECT_EQ(ticked(model).size(), 5u);

        // "2-3,5-" ticks 2 and 3, then every row from 5 on. With five rows that gives {2, 3, 5}.
        preview.edt_range->setText("2-3,5-");
        EXPECT_TRUE(preview.applyRange());
        EXPECT_EQ(ticked(model), (std::vector<int>{2, 3, 5}));
        // Examples of refused ranges: a backwards range, text, and 0, which is below the first
        // item's number 1.
        for (const char* bad : {"5-3", "abc", "0"}) {
            preview.edt_range->setText(bad);
            EXPECT_FALSE(preview.applyRange()) << bad;
            EXPECT_TRUE(preview.lb_range->text().contains(QStringLiteral("“%1”无效").arg(bad)))
                << preview.lb_range->text().toStdString();
            EXPECT_EQ(ticked(model), (std::vector<int>{2, 3, 5})) << "a refused range changes no tick";
        }
        // An end past the last row is accepted but cut to the five rows, so 4 and 5 are ticked and
        // the caption notes the overflow.
        preview.edt_range->setText("4-8");
        EXPECT_TRUE(preview.applyRange());
        EXPECT_EQ(ticked(model), (std::vector<int>{4, 5}));
        EXPECT_TRUE(preview.lb_range->text().contains(QStringLiteral("超出最后一项")));
        // Ticking row 1 by hand joins it to {4, 5}, so the count caption reads 3 of 5.
        EXPECT_TRUE(model.setData(model.index(0, ItemTableModel::Number), Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(preview.lb_chosen->text(), QStringLiteral("已选 3 / 5 项"));
        // Returning true keeps the choice, which is why chosenItems() holds 3 afterwards. The next
        // tests return false and keep none.
        return true;
    });
    control<QPushButton>("btn_preview_data")->click();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(commands().chosenItems());
    EXPECT_EQ(commands().chosenItems()->chosen(), 3);
}

TEST_F(ItemPreviewTest, ClickingARowPreviewsItsLabelAndWritesNothing) {
    chooseWorkbook();
    commands().setItemPreviewRunner([&](ItemPreviewWindow& preview) {
        // The clicked signal is emitted directly with row index 3, which is D4, as a mouse click
        // on that cell would.
        emit preview.table->clicked(preview.model().index(3, ItemTableModel::Content));
        return false;
    });
    control<QPushButton>("btn_preview_data")->click();
    const QImage shown = control<QLabel>("Image_bar")->pixmap().toImage();
    // The main preview decodes to that row's content only, and neither folder gains an image file.
    EXPECT_EQ(label::testing::readQrCodes(shown), std::vector<std::string>{"D4"});
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.png", "*.jpg"}, QDir::Files).isEmpty());
    EXPECT_FALSE(commands().chosenItems()) << "Cancel keeps no choice";
}

// Range "1-2,4-" ticks A1, B2, D4 and E5. Their copies are 2, 0, 3 and an empty cell read as 1, so
// 2+0+3+1 makes six files and B2 makes none.
TEST_F(ItemPreviewTest, RunMakesTheTickedItemsAsOftenAsTheirCopiesOnce) {
    chooseWorkbook();
    commands().setItemPreviewRunner([](ItemPreviewWindow& preview) {
        preview.edt_range->setText("1-2,4-");
        preview.applyRange();
        return true;
    });
    control<QPushButton>("btn_preview_data")->click();
    control<QPushButton>("btn_start_v")->click();

    const QStringList files = written();
    ASSERT_EQ(files.size(), 6) << files.join(", ").toStdString();
    std::map<std::string, int> contents;
    for (const QString& name : files) {
        // A1 and D4 share the name dup, so one file may be plain dup.png and the rest get a
        // nine-digit suffix, with an optional counter, instead of overwriting.
        EXPECT_TRUE(QRegularExpression("^(dup(_\\d{9}(_\\d+)?)?|e)\\.png$").match(name).hasMatch()) << name.toStdString();
        const std::vector<std::string> codes = label::testing::readQrCodes(QImage(out.filePath(name)));
        ++contents[codes.size() == 1 ? codes[0] : "?"];
    }
    EXPECT_EQ(contents, (std::map<std::string, int>{{"A1", 2}, {"D4", 3}, {"E5", 1}}));
    EXPECT_EQ(previewDialogs.messages.last(), QStringLiteral("共 5 个中选了 4 个，全部完成，是否打开文件夹查看？"));
    // After the run the kept choice is cleared, so a later run uses all items again.
    EXPECT_FALSE(commands().chosenItems()) << "the ticks were for that run only";
}

// Counts the rows asked for: the view asks only for those it shows.
class CountingSource : public batch::BatchSource {
public:
    explicit CountingSource(int& asked) : asked_(asked) {}
    std::optional<int> open() override { return 100000; }
    batch::BatchItem item(int k) override {
        ++asked_;
        return {"content " + QString::number(k), "name" + QString::number(k), batch::NoteAction::keep(), false, 1};
    }
    void close() override {}
    batch::SourceIdentity identity() const override { return {"counting", "100000"}; }

private:
    int& asked_;
};

// The workbook opener is replaced, so the CSV from chooseWorkbook is never read. The events
// processed after show, scroll and range let the view ask only for the rows it draws.
TEST_F(ItemPreviewTest, HundredThousandRowsOpenWithoutReadingEveryRow) {
    int asked = 0;
    commands().setWorkbookOpener([&asked](const QString&) { return std::make_unique<CountingSource>(asked); });
    chooseWorkbook();  // read by the counting source instead
    commands().setItemPreviewRunner([&](ItemPreviewWindow& preview) {
        preview.show();
        QApplication::processEvents();
        EXPECT_EQ(preview.model().rowCount(), 100000);
        preview.table->scrollToBottom();
        QApplication::processEvents();
        // "99990-" runs to the last of 100000 rows, so 99990 to 100000 gives 11 chosen.
        preview.edt_range->setText("99990-");
        EXPECT_TRUE(preview.applyRange());
        QApplication::processEvents();
        EXPECT_EQ(preview.model().selection().chosen(), 11);
        return false;
    });
    control<QPushButton>("btn_preview_data")->click();
    EXPECT_GT(asked, 0);
    // The limit is far below 100000, so a preview that read every row fails here.
    EXPECT_LT(asked, 2000) << "rows are read as they are shown";
}

}  // namespace
}  // namespace tervona::app::testing
