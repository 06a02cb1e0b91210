/*
 * Drives the main window's reactions to edits, check boxes, lists, sliders, menu entries and
 * timers, and checks the texts, colours, enabled states and visibility that follow. Most tests
 * change controls from the program with setText or setChecked, because the window is expected to
 * react the same way as it does to input; others send real keys and clicks through QTest. Tables
 * of rows share one window unless a test calls makeWindow again, so each row sets every value it
 * depends on.
 */
#include "tests/app/main_window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QtTest/QTest>

namespace tervona::app::testing {
namespace {

// Holds a field name, the text put into it, and the text it keeps afterwards.
struct FieldCase {
    const char* field;
    const char* typed;
    const char* kept;  // what the field holds after its reaction
};

// Number fields keep digits only, whether the operator or the program sets them.
const FieldCase kNumberFields[] = {
    {"edt_size_w", "12a", ""},    {"edt_size_w", "0200", "0200"}, {"edt_size_w", " 15 ", " 15 "},
    {"edt_size_h", "-5", ""},     {"edt_size_h", "1.5", ""},      {"edt_margin_t", "x", ""},
    {"edt_margin_b", "30", "30"}, {"edt_slot", "9%", ""},         {"edt_slot", "25", "25"},
    {"edt_all_w", "2e3", ""},     {"edt_all_h", "+7", ""},        {"edt_qty", "1O0", ""},
    {"edt_qty", "500", "500"},    {"edt_notebits", "３", ""},      {"edt_notebits", "4", "4"},
};

// Per the table, leading zeros and surrounding spaces survive, while a sign, a decimal point, an
// exponent, the letter O or a full-width digit empties the whole field.
TEST_F(MainWindowTest, NumberFieldsEmptyThemselvesUnlessDigitsOnly) {
    for (const FieldCase& row : kNumberFields) {
        auto* field = control<QLineEdit>(row.field);
        ASSERT_NE(field, nullptr);
        field->setText(row.typed);
        EXPECT_EQ(field->text(), QString(row.kept)) << row.field << " given " << row.typed;
    }
}

// Typed digits are accepted one at a time. The letter does not just get refused: it empties the
// whole field, "12" included.
TEST_F(MainWindowTest, TypedNonDigitEmptiesTheField) {
    auto* field = control<QLineEdit>("edt_size_w");
    field->clear();
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), "12");
    QTest::keyClicks(field, "a");
    EXPECT_EQ(field->text(), "");
}

// Gives the picture field, its symbol field, the texts put into each, whether the picture text
// should turn red, and the symbol text expected afterwards.
struct PictureSideCase {
    const char* pictureField;
    const char* symbolField;
    const char* symbolText;
    const char* pictureText;
    bool red;
    const char* symbolAfter;
};

// The picture side turns red while smaller than the symbol; an empty symbol
// side is refilled with 200 first.
const PictureSideCase kPictureSides[] = {
    {"edt_all_w", "edt_size_w", "200", "199", true, "200"},
    {"edt_all_w", "edt_size_w", "200", "200", false, "200"},
    {"edt_all_w", "edt_size_w", "50", "0100", false, "50"},
    {"edt_all_w", "edt_size_w", "", "150", true, "200"},
    {"edt_all_h", "edt_size_h", "300", "299", true, "300"},
    {"edt_all_h", "edt_size_h", "", "250", false, "200"},
    {"edt_all_h", "edt_size_h", "", "199", true, "200"},
};

// The symbol side is set before the picture side, so the comparison uses the new symbol value. For
// example, "0100" against 50 compares as 100 against 50 and stays black. An empty symbol side is
// refilled with 200, so 150 against it turns red.
TEST_F(MainWindowTest, PictureSizeTurnsRedWhenSmallerThanTheSymbol) {
    for (const PictureSideCase& row : kPictureSides) {
        auto* picture = control<QLineEdit>(row.pictureField);
        auto* symbol = control<QLineEdit>(row.symbolField);
        symbol->setText(row.symbolText);
        picture->setText(row.pictureText);
        const QColor expected = row.red ? QColor(255, 0, 0) : QColor(0, 0, 0);
        EXPECT_EQ(picture->palette().color(QPalette::Text), expected)
            << row.pictureField << " " << row.pictureText << " against " << row.symbolText;
        EXPECT_EQ(symbol->text(), QString(row.symbolAfter)) << row.pictureField;
    }
}

// The field is refilled when the focus leaves it empty, also when it was
// emptied by its own reaction or by the program rather than by typing.
TEST_F(MainWindowTest, EmptyNoteBitsBecomeTenWhenLeft) {
    // The note-bits field is enabled only together with cb_autoadd. The window must be active, or
    // focus changes would deliver no focus-out event for the refill reaction to run on.
    control<QCheckBox>("cb_autoadd")->setChecked(true);
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* bits = control<QLineEdit>("edt_notebits");
    auto* other = control<QLineEdit>("edt_qty");
    bits->setFocus();
    // The typed letter empties the field through its number reaction; moving focus away then
    // refills it.
    QTest::keyClicks(bits, "x");
    EXPECT_EQ(bits->text(), "");
    other->setFocus();
    EXPECT_EQ(bits->text(), "10") << "emptied by its reaction to a typed letter";

    // Here the field is emptied from the program, and is only entered and left without any typing.
    bits->clear();
    bits->setFocus();
    other->setFocus();
    EXPECT_EQ(bits->text(), "10") << "emptied by the program, entered and left";

    // A non-empty value must survive leaving the field unchanged.
    bits->setFocus();
    bits->setText("3");
    other->setFocus();
    EXPECT_EQ(bits->text(), "3");
}

// These controls are enabled only while cb_autoadd is ticked.
const char* const kSerialControls[] = {"Label_start", "edt_start",    "lb_long",
                                       "Label_qty",   "edt_qty",      "cb_autonote",
                                       "edt_notebits", "Label_bits"};
// These controls are the file sources, enabled only while cb_autoadd is clear, which is the
// opposite of the serial controls.
const char* const kFileControls[] = {"btn_exampleExc", "btn_exampleTxt", "btn_ex",
                                     "btn_txt",        "lb_xfile",       "lb_tfile",
                                     "lb_excel",       "lb_txt",         "btn_open_txt_t",
                                     "btn_txt_t",      "lb_tfile_t",     "lb_note",
                                     "cb_OfficeExcel", "cb_name_code"};

// Checks each control's enabled state against the serial flag. findChild's result is used
// directly, so an unknown name crashes here instead of failing.
void expectSerialSource(QWidget& window, bool serial) {
    for (const char* name : kSerialControls) {
        EXPECT_EQ(window.findChild<QWidget*>(name)->isEnabled(), serial) << name;
    }
    for (const char* name : kFileControls) {
        EXPECT_EQ(window.findChild<QWidget*>(name)->isEnabled(), !serial) << name;
    }
}

// The window starts with the file sources enabled. A mouse click and a programmatic setChecked
// must switch the same controls.
TEST_F(MainWindowTest, SerialSourceSwitchesItsFieldsAgainstTheFileSources) {
    expectSerialSource(*window, false);
    QTest::mouseClick(control<QCheckBox>("cb_autoadd"), Qt::LeftButton);
    expectSerialSource(*window, true);
    // The settings load ticks the box from the program: the same reaction.
    control<QCheckBox>("cb_autoadd")->setChecked(false);
    expectSerialSource(*window, false);
    control<QCheckBox>("cb_autoadd")->setChecked(true);
    expectSerialSource(*window, true);
}

// The active text colour is pure blue. The disabled colour only has to differ from blue, so the
// explanations look different while the serial source disables them.
TEST_F(MainWindowTest, ExplanationsAreBlueAndGreyWithTheSerialSource) {
    for (const char* name : {"lb_excel", "lb_txt", "lb_note"}) {
        auto* label = control<QLabel>(name);
        EXPECT_EQ(label->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 255))
            << name;
        EXPECT_NE(label->palette().color(QPalette::Disabled, QPalette::WindowText),
                  QColor(0, 0, 255))
            << name;
    }
}

// lb_long shows the start value's length, for example 4 for "XY12". With cb_autoadd clear the memo
// is left alone. With it ticked the memo takes the start value, and the note keeps its default
// because cb_autonote is still clear.
TEST_F(MainWindowTest, StartValueShowsItsLengthAndFillsContentOnlyWithSerialSource) {
    auto* start = control<QLineEdit>("edt_start");
    auto* memo = control<QPlainTextEdit>("Memo1");
    const QString before = memo->toPlainText();
    start->setText("XY12");
    EXPECT_EQ(control<QLabel>("lb_long")->text(), "4");
    EXPECT_EQ(memo->toPlainText(), before);

    control<QCheckBox>("cb_autoadd")->setChecked(true);
    start->setText("XY123");
    EXPECT_EQ(memo->toPlainText(), "XY123");
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "文件名，内容概述等");
}

// Ticking the serial note makes the start value the note and ticks cb_note again. 95 letters plus
// 10 digits gives 105 characters, which is past 100, so lb_long reads "105" and the note keeps
// only "0123456789".
TEST_F(MainWindowTest, StartValueBecomesTheNoteWithSerialNotes) {
    control<QCheckBox>("cb_note")->setChecked(false);
    control<QCheckBox>("cb_autoadd")->setChecked(true);
    control<QCheckBox>("cb_autonote")->setChecked(true);
    auto* start = control<QLineEdit>("edt_start");
    start->setText("SN0001");
    EXPECT_TRUE(control<QCheckBox>("cb_note")->isChecked());
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "SN0001");
    // Past 100 characters the note shows the last ten while typing.
    const QString longValue = QString(95, 'A') + "0123456789";
    start->setText(longValue);
    EXPECT_EQ(control<QLabel>("lb_long")->text(), "105");
    EXPECT_EQ(control<QLineEdit>("edt_note")->text(), "0123456789");
}

// Gives the serial flag, the note-bits text, and the note expected from the 16-character memo
// content.
struct AutonoteCase {
    bool autoadd;
    const char* notebits;
    const char* expectedNote;
};

// Each row builds a fresh window. With the content "ABC0000000000001", 3 bits keep "001" and 40
// bits, more than the length, keep it all. 0 keeps nothing, an empty field counts as 10, and a
// clear cb_autoadd leaves the default note. Calling cb_autonoteClick a second time must give the
// same note.
TEST_F(MainWindowTest, SerialNoteKeepsTheLastNoteBitsOfTheContent) {
    const AutonoteCase cases[] = {
        {true, "3", "001"},
        {true, "10", "0000000001"},
        {true, "40", "ABC0000000000001"},
        {true, "0", ""},
        {true, "", "0000000001"},  // an emptied field counts as its refill value 10
        {false, "3", "文件名，内容概述等"},
    };
    for (const AutonoteCase& row : cases) {
        makeWindow();
        control<QCheckBox>("cb_autoadd")->setChecked(row.autoadd);
        control<QPlainTextEdit>("Memo1")->setPlainText("ABC0000000000001");
        control<QLineEdit>("edt_notebits")->setText(row.notebits);
        control<QCheckBox>("cb_autonote")->setChecked(true);
        EXPECT_EQ(control<QLineEdit>("edt_note")->text(), QString(row.expectedNote))
            << "notebits " << row.notebits;
        window->cb_autonoteClick();
        EXPECT_EQ(control<QLineEdit>("edt_note")->text(), QString(row.expectedNote))
            << "run again by the settings load, notebits " << row.notebits;
    }
}

// setCurrentIndex alone changes nothing, so the margin reaction is bound to activated, which only
// the operator's choice emits. Emitting activated by hand stands for that choice. Index 0 hides
// the margins; 1 and 2 show them.
TEST_F(MainWindowTest, SideTextChoiceShowsMarginsOnlyOnTheOperatorsChoice) {
    auto* choice = control<QComboBox>("cb_showInfo");
    const char* margins[] = {"edt_margin_t", "edt_margin_b", "lb_margin_t", "lb_margin_b"};
    auto expectShown = [&](bool shown) {
        for (const char* name : margins) EXPECT_EQ(control<QWidget>(name)->isVisible(), shown) << name;
    };
    expectShown(false);
    // Selecting from the program runs no reaction...
    choice->setCurrentIndex(1);
    expectShown(false);
    // ...until the settings load runs it, or the operator chooses.
    window->cb_showInfoChange();
    expectShown(true);
    choice->setCurrentIndex(0);
    emit choice->activated(0);
    expectShown(false);
    choice->setCurrentIndex(2);
    emit choice->activated(2);
    expectShown(true);
}

// The note is turned off before the red slider goes to 255 and the preview is redrawn. The scan
// stops at the first pure red pixel it finds.
TEST_F(MainWindowTest, SliderChangeRunsThePreviewInItsColour) {
    control<QCheckBox>("cb_note")->setChecked(false);
    control<QSlider>("tb_red")->setValue(255);
    const QPixmap shown = control<QLabel>("Image_bar")->pixmap();
    ASSERT_FALSE(shown.isNull());
    const QImage picture = shown.toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y) {
        for (int x = 0; x < picture.width() && !red; ++x) red = picture.pixelColor(x, y) == QColor(255, 0, 0);
    }
    EXPECT_TRUE(red);
}

// One tick of a timer, without waiting for it.
void tick(QTimer* timer) {
    // invokeMethod calls the timeout signal at once, so its connected slots run without waiting
    // for the interval. It returns false if the call fails, and the ASSERT then leaves only this
    // helper and records the failure.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
}

// The menu entry turns the group yellow at once and starts both timers, and one blink tick moves
// it off yellow. After a 50 ms wait, a second trigger colours it yellow again but does not restart
// the stop timer, so its remaining time cannot grow. A tick of the stop timer ends both timers
// with the group left yellow.
TEST_F(MainWindowTest, BatchGenerateBlinksTheBatchGroupForFiveSeconds) {
    auto* group = control<QWidget>("gb_alot");
    auto* blink = window->findChild<QTimer*>("Timer_gb_alot_color");
    auto* stop = window->findChild<QTimer*>("Timer_gb_alot_color_stop");
    const QColor yellow(255, 255, 0);
    window->menu().N_batch_generate->trigger();
    EXPECT_EQ(group->palette().color(QPalette::Window), yellow);
    EXPECT_TRUE(blink->isActive());
    EXPECT_TRUE(stop->isActive());

    tick(blink);
    EXPECT_NE(group->palette().color(QPalette::Window), yellow);
    // Choosing again while blinking colours at once but does not prolong it.
    QTest::qWait(50);
    const int remaining = stop->remainingTime();
    window->menu().N_batch_generate->trigger();
    EXPECT_EQ(group->palette().color(QPalette::Window), yellow);
    EXPECT_LE(stop->remainingTime(), remaining);

    tick(blink);
    tick(blink);
    tick(stop);
    EXPECT_FALSE(blink->isActive());
    EXPECT_FALSE(stop->isActive());
    EXPECT_EQ(group->palette().color(QPalette::Window), yellow);
}

// A main window without the program's printers finds none; the batch print
// with printers has its own tests (batch_print_window_test).
TEST_F(MainWindowTest, BatchPrintWithoutPrintersTellsSoOnceAndEnds) {
    // The test window has no printers, so the click must produce exactly one message and nothing
    // more.
    control<QPushButton>("btn_batch_print")->click();
    EXPECT_EQ(dialogs.messages, QStringList{"没有找到打印机！"});
}

}  // namespace
}  // namespace tervona::app::testing
