/*
 * Drives the main window's label commands through scripted dialogs: saving a single label as PNG
 * or JPG, name clashes, the folder question, and the preview's size and field corrections. It also
 * covers Enter keys and the exit sequence. Each test sets the fixture dialogs' answers or hooks
 * before running a command, then checks the recorded saves, messages and opened folders together
 * with the files written. Plain tests cover previewSize, qtFileFilter and starting the program
 * without its settings file.
 */
#include "tests/app/main_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/QTest>

#include "app/dialog_filter.h"
#include "app/preview_picture.h"

namespace tervona::app::testing {
namespace {

using Answer = label::OperatorDialogs::Answer;

// A null pixmap gives an empty size, which is how the tests see that nothing was previewed.
QSize previewShown(TfrmMain& window) {
    return window.findChild<QLabel*>("Image_bar")->pixmap().size();
}

// The suggested name is a time stamp of 8 and 6 digits. The written file gets .png added and takes
// the width and height fields as its size, and answering Yes opens the folder it was saved in.
TEST_F(MainWindowTest, SingleSaveWritesTheNamedFileWithItsExtensionAndShowsTheFolder) {
    const QString base = folder.path() + "/out/a";
    ASSERT_TRUE(QDir(folder.path()).mkpath("out"));
    dialogs.saveAnswer = base;
    dialogs.messageAnswer = Answer::Yes;
    window->menu().N_single_save->trigger();

    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}$").match(dialogs.saves[0].presetName).hasMatch())
        << dialogs.saves[0].presetName.toStdString();
    EXPECT_EQ(dialogs.saves[0].filter, "PNG|*.PNG");
    QImageReader written(base + ".png");
    EXPECT_EQ(written.format(), "png");
    const QImage picture = written.read();
    EXPECT_EQ(picture.width(), control<QLineEdit>("edt_all_w")->text().toInt());
    EXPECT_EQ(picture.height(), control<QLineEdit>("edt_all_h")->text().toInt());
    EXPECT_EQ(dialogs.messages, QStringList({"保存完成，是否打开文件夹查看？"}));
    ASSERT_EQ(dialogs.opened.size(), 1);
    EXPECT_EQ(QDir(dialogs.opened[0]).canonicalPath(), QDir(folder.path() + "/out").canonicalPath());
    EXPECT_EQ(previewShown(*window), picture.size());
}

// List position 0 selects JPG. The extension is added even to a name that already ends in .png,
// giving b.png.jpg, and answering No opens nothing.
TEST_F(MainWindowTest, SingleSaveAsJpgAppendsJpgAndNoLeavesTheFolderClosed) {
    control<QComboBox>("cb_pic_type")->setCurrentIndex(0);
    dialogs.saveAnswer = folder.path() + "/b.png";
    dialogs.messageAnswer = Answer::No;
    control<QPushButton>("btn_savepic")->click();

    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].filter, "JPG|*.JPG");
    QImageReader written(folder.path() + "/b.png.jpg");
    EXPECT_EQ(written.format(), "jpeg");
    EXPECT_FALSE(written.read().isNull());
    EXPECT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.opened.isEmpty());
}

// The second save under the same name keeps c.png and writes a name with a nine-digit suffix
// instead.
TEST_F(MainWindowTest, SecondSaveUnderTheSameNameGetsATimeStampedName) {
    dialogs.saveAnswer = folder.path() + "/c";
    control<QPushButton>("btn_savepic")->click();
    control<QPushButton>("btn_savepic")->click();
    const QStringList files = QDir(folder.path()).entryList({"c*.png"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0], "c.png");
    EXPECT_TRUE(QRegularExpression("^c_\\d{9}\\.png$").match(files[1]).hasMatch())
        << files[1].toStdString();
}

// A height of 10 is too small and is corrected. The whenAsked hook runs during the folder
// question, proving that the preview and the field already show the saved size by then.
TEST_F(MainWindowTest, SavedLabelIsShownWithItsCorrectedSizeBeforeTheFolderQuestion) {
    dialogs.saveAnswer = folder.path() + "/shown";
    control<QLineEdit>("edt_all_h")->setText("10");
    QSize shownAtQuestion;
    QString heightAtQuestion;
    dialogs.whenAsked = [&](const QString&) {
        shownAtQuestion = previewShown(*window);
        heightAtQuestion = control<QLineEdit>("edt_all_h")->text();
    };
    control<QPushButton>("btn_savepic")->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QImage picture(folder.path() + "/shown.png");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(shownAtQuestion, picture.size());
    EXPECT_EQ(heightAtQuestion, QString::number(picture.height()));
}

// whenSaveAsked runs while the name is asked. The blank symbol width has become 200 and the height
// exceeds it, and the save is then cancelled.
TEST_F(MainWindowTest, CorrectedSizesAreOnScreenWhileTheSaveDialogAsks) {
    control<QLineEdit>("edt_all_h")->setText("10");
    control<QLineEdit>("edt_size_w")->clear();
    QString heightAtDialog, widthAtDialog;
    dialogs.whenSaveAsked = [&] {
        heightAtDialog = control<QLineEdit>("edt_all_h")->text();
        widthAtDialog = control<QLineEdit>("edt_size_w")->text();
    };
    dialogs.saveAnswer.reset();
    control<QPushButton>("btn_savepic")->click();
    EXPECT_EQ(widthAtDialog, "200");
    EXPECT_GT(heightAtDialog.toInt(), 200) << heightAtDialog.toStdString();
}

// Cancelling happens after the name is asked. No file and no message follow, and the preview stays
// empty.
TEST_F(MainWindowTest, CancelledSaveWritesNothingAndKeepsThePreview) {
    dialogs.saveAnswer.reset();
    control<QPushButton>("btn_savepic")->click();
    EXPECT_EQ(dialogs.saves.size(), 1u);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(control<QLabel>("Image_bar")->pixmap().isNull());
}

// With the note off, the gap becomes 0 and the height is raised to 1.1 × 200 = 220. Empty content
// is replaced by the placeholder text, which then previews at 220 × 220.
TEST_F(MainWindowTest, PreviewCorrectsTheFieldsAndEmptyContentLeavesThePlaceholder) {
    control<QLineEdit>("edt_slot")->clear();
    control<QPlainTextEdit>("Memo1")->clear();
    control<QCheckBox>("cb_note")->setChecked(false);
    window->menu().N_Single_preview->trigger();
    // Note off: no gap, and the height must reach 1.1 x 200.
    EXPECT_EQ(control<QLineEdit>("edt_slot")->text(), "0");
    EXPECT_EQ(control<QLineEdit>("edt_all_h")->text(), "220");
    EXPECT_EQ(control<QPlainTextEdit>("Memo1")->toPlainText(), "请在这里输入二维码内容");
    EXPECT_EQ(previewShown(*window), QSize(220, 220));
}

// A stored position outside the symbology list leaves the list without a
// selection; the label commands then refuse instead of saving an empty QR Code.
TEST_F(MainWindowTest, SymbologyListWithoutASelectionStopsTheSaveWithAMessage) {
    // Index -1 leaves the list with no current entry.
    control<QComboBox>("cb_codetype")->setCurrentIndex(-1);
    dialogs.saveAnswer = folder.path() + "/none";
    control<QPushButton>("btn_savepic")->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("类型"))) << dialogs.messages[0].toStdString();
    EXPECT_EQ(dialogs.messageKinds[0].first, label::OperatorDialogs::Icon::Error);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(control<QLabel>("Image_bar")->pixmap().isNull());
}

// Enter in a line edit runs the default button, which here produces a preview.
TEST_F(MainWindowTest, EnterInAFieldRunsTheDefaultButton) {
    QTest::keyClick(control<QLineEdit>("edt_note"), Qt::Key_Return);
    EXPECT_FALSE(control<QLabel>("Image_bar")->pixmap().isNull());
}

// A focused button takes Enter instead of the default button, so the save is asked, cancelled, and
// no preview appears.
TEST_F(MainWindowTest, EnterOnAFocusedButtonRunsThatButton) {
    dialogs.saveAnswer.reset();
    auto* save = control<QPushButton>("btn_savepic");
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Return);
    EXPECT_EQ(dialogs.saves.size(), 1u);
    EXPECT_TRUE(control<QLabel>("Image_bar")->pixmap().isNull());
}

// 8000 digits is more than the 7089 numeric characters the largest QR Code symbol holds. The
// command ends with one message and no preview.
TEST_F(MainWindowTest, ContentTooLongEndsTheCommandWithAnErrorMessage) {
    control<QComboBox>("cb_codetype")->setCurrentIndex(1);  // numeric QR Code
    control<QPlainTextEdit>("Memo1")->setPlainText(QString(8000, '7'));
    control<QPushButton>("btn_create")->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(control<QLabel>("Image_bar")->pixmap().isNull());
}

// Checked at two window sizes. The area starts at the width caption's x, 30 pixels below it, stops
// 20 pixels from the content's right edge, and ends where the batch group begins.
TEST_F(MainWindowTest, PreviewAreaFollowsTheWidthCaptionAndTheBatchGroup) {
    for (const QSize size : {QSize(993, 752), QSize(1200, 900)}) {
        window->resize(size);
        QApplication::processEvents();
        auto* area = control<QWidget>("Image_bar");
        auto* content = area->parentWidget();
        const QPoint caption = control<QWidget>("Label_pix")->mapTo(content, QPoint(0, 0));
        EXPECT_EQ(area->x(), caption.x());
        EXPECT_EQ(area->y(), caption.y() + 30);
        EXPECT_EQ(area->width(), content->width() - caption.x() - 20);
        EXPECT_EQ(area->y() + area->height(), control<QWidget>("gb_alot")->y());
    }
}

// A label exactly as tall as the preview area is shown at its own size; one
// pixel taller is reduced to the area's height.
TEST_F(MainWindowTest, PreviewReducesOnlyLabelsTallerThanTheArea) {
    // With the note off, the height only has to reach 1.1 × 100 = 110. The area must be taller
    // than that so the typed heights are not raised.
    control<QCheckBox>("cb_note")->setChecked(false);
    control<QLineEdit>("edt_size_w")->setText("100");
    control<QLineEdit>("edt_size_h")->setText("100");
    control<QLineEdit>("edt_all_w")->setText("150");
    const int areaHeight = control<QWidget>("Image_bar")->height();
    ASSERT_GT(areaHeight, 110);

    control<QLineEdit>("edt_all_h")->setText(QString::number(areaHeight));
    window->btn_createClick();
    EXPECT_EQ(previewShown(*window), QSize(150, areaHeight));

    control<QLineEdit>("edt_all_h")->setText(QString::number(areaHeight + 1));
    window->btn_createClick();
    EXPECT_EQ(control<QLineEdit>("edt_all_h")->text(), QString::number(areaHeight + 1));
    // The width shrinks by the same ratio and is cut down to an integer. For an area of 400, 150 ×
    // 400 / 401 is 149.6, shown as 149.
    EXPECT_EQ(previewShown(*window), QSize(150 * areaHeight / (areaHeight + 1), areaHeight));
}

struct ScaleCase {
    QSize picture;
    int areaHeight;
    QSize shown;
};

// Each case is picture, area height and expected size. 220 × 400 / 401 truncates to 219, and 1000
// × 2 / 3 to 666. In the 50000 case, 50000 × 49999 is beyond a 32-bit int, yet 49999 is still
// expected. Pictures that already fit are left as they are.
TEST(PreviewSize, KeepsFittingLabelsAndTruncatesTheReducedWidth) {
    const ScaleCase cases[] = {
        {{220, 400}, 400, {220, 400}},
        {{220, 401}, 400, {219, 400}},
        {{1000, 3}, 2, {666, 2}},
        {{50000, 50000}, 49999, {49999, 49999}},
        {{10, 10}, 300, {10, 10}},
    };
    for (const ScaleCase& row : cases) {
        EXPECT_EQ(previewSize(row.picture, row.areaHeight), row.shown)
            << row.picture.width() << "x" << row.picture.height() << " in " << row.areaHeight;
    }
}

// Each "label|patterns" pair becomes "label (patterns)", with the semicolons between patterns
// turned into spaces and pairs joined by ";;". Spaces and stars inside the label are kept.
TEST(QtFileFilter, TurnsPipePairsIntoQtFilters) {
    const std::pair<const char*, const char*> cases[] = {
        {"图片|*.jpg;*.png", "图片 (*.jpg *.png)"},
        {"PNG|*.PNG", "PNG (*.PNG)"},
        {"LOGO *.jpg|*.jpg;*.jpeg", "LOGO *.jpg (*.jpg *.jpeg)"},
        {"文本文件 *.txt|*.txt|全部|*.*", "文本文件 *.txt (*.txt);;全部 (*.*)"},
    };
    for (const auto& [pipes, qt] : cases) EXPECT_EQ(qtFileFilter(pipes), QString(qt)) << pipes;
}

// Counts calls to the two exit steps. memoSaved is what the memo step reports.
struct ExitSteps {
    int memoSaves = 0;
    int settingsSaves = 0;
    bool memoSaved = true;
};

class ExitTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        window->setExitSteps(
            [this] {
                ++steps.memoSaves;
                return steps.memoSaved;
            },
            [this] { ++steps.settingsSaves; });
    }
    ExitSteps steps;
};

// Yes after the exit question runs each step once and the window closes.
TEST_F(ExitTest, YesSavesMemoThenSettingsAndCloses) {
    dialogs.messageAnswer = Answer::Yes;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(dialogs.messages, QStringList({"确认退出软件？"}));
    EXPECT_EQ(steps.memoSaves, 1);
    EXPECT_EQ(steps.settingsSaves, 1);
    EXPECT_FALSE(window->isVisible());
}

// No leaves the window open, runs neither step, and keeps what was typed.
TEST_F(ExitTest, NoKeepsTheWindowAndSavesNothing) {
    control<QLineEdit>("edt_note")->setText("留下");
    dialogs.messageAnswer = Answer::No;
    window->menu().N_exit->trigger();
    EXPECT_EQ(dialogs.messages, QStringList({"确认退出软件？"}));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(steps.memoSaves, 0);
    EXPECT_EQ(steps.settingsSaves, 0);
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "留下");
}

// A memo step that reports failure refuses the close, and the settings step is then not run.
TEST_F(ExitTest, FailedMemoSaveKeepsTheWindowOpenWithoutSavingSettings) {
    steps.memoSaved = false;
    dialogs.messageAnswer = Answer::Yes;
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(steps.memoSaves, 1);
    EXPECT_EQ(steps.settingsSaves, 0);
}

// An exception from the settings step still lets close() return true.
TEST_F(ExitTest, ThrowingSettingsSaveDoesNotStopTheExit) {
    window->setExitSteps([] { return true; }, [] { throw std::runtime_error("locked"); });
    dialogs.messageAnswer = Answer::Yes;
    EXPECT_TRUE(window->close());
}

// A copy of the program in an empty folder has no settings file. It must exit with a non-zero
// code, name the missing config.mdb path on the error stream, and create neither file.
TEST(ProgramStart, MissingSettingsFileEndsWithAMessageNamingIt) {
    // Test programs are built into tests/, the program into bin/ beside it.
    const QString built = QCoreApplication::applicationDirPath() + "/../bin/tervona";
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
    QTemporaryDir folder;
    const QString copy = folder.path() + "/tervona";
    ASSERT_TRUE(QFile::copy(built, copy));
    QProcess program;
    program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    program.start(copy, {});
    // Gives the program up to 20 seconds to end on its own.
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_NE(program.exitCode(), 0);
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardError())
                    .contains(folder.path() + "/config.mdb"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/memo1.dat"));
    EXPECT_FALSE(QFile::exists(folder.path() + "/config.mdb"));
}

}  // namespace
}  // namespace tervona::app::testing
