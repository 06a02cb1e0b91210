/*
 * Builds every control of the print settings window and moves values between those controls and a
 * PrintFields value. The constructor fixes the window size and builds the top row, the label
 * printer group, the A4 sheet group, the printer and language rows, and the hidden controls. Both
 * groups and both illustrations occupy the same rectangles, so the window's reactions show one set
 * at a time. numberFields pairs each of the twelve number edits with the PrintFields member it
 * holds, and readFields, writeField and writeFields all walk that one table, so a new number field
 * only needs an entry there. languageChoice and showLanguageChoice convert between the two
 * language lists and a LanguageChoice.
 */
#include "print/windows/print_config_controls.h"

#include "print/number_text.h"
#include "print/print_ok_derivation.h"
#include "print/print_choices.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "print/windows/a4_illustration.h"
#include "print/windows/radio_group.h"
#include "print/windows/typing_limit.h"

namespace tervona::print {

namespace {

// The fields as a fresh window shows them.
const PrintFields kFresh;

// Geometry of the window: the visible group on the left, the illustration
// beside it at (318, 34), printer and OK below, the printer's language under them.
constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 420;
// Shared by gb_not_a4 and gb_a4: they sit on top of each other, and only the visible one can be
// seen.
const QRect kGroupBox(8, 34, 302, 300);
const QRect kIllustrationBox(318, 34, 314, 300);
// Typing limit of the short number edits: "120" can be typed but not "1200", while a longer text
// put in by the program stays as it is.
constexpr int kTypedDigitsLimit = 3;

// Each control gets its setting's name as objectName, which is how code elsewhere finds it with
// findChild.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Centred, with no typing limit; used as is only for the page width and height.
QLineEdit* numberEdit(const char* name, const QString& text) {
    auto* edit = named(new QLineEdit(text), name);
    edit->setAlignment(Qt::AlignCenter);
    return edit;
}

QLineEdit* shortNumberEdit(const char* name, const QString& text) {
    QLineEdit* edit = numberEdit(name, text);
    limitTyping(edit, kTypedDigitsLimit);
    return edit;
}

QComboBox* fixedList(const char* name, const QStringList& items, int selected) {
    auto* list = named(new QComboBox, name);
    list->addItems(items);
    list->setCurrentIndex(selected);
    return list;
}

QCheckBox* checkBox(const char* name, const QString& caption, bool checked) {
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

// Captions and edits in rows of label-field pairs.
QGridLayout* fieldGrid(const std::vector<std::pair<QString, QWidget*>>& pairs, int pairsPerRow) {
    auto* grid = new QGridLayout;
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
        // With pairsPerRow 2, pair 3 lands in row 1 at column 2, with its caption in column 2 and
        // its edit in column 3.
        const int row = i / pairsPerRow;
        const int column = (i % pairsPerRow) * 2;
        grid->addWidget(new QLabel(pairs[i].first), row, column);
        grid->addWidget(pairs[i].second, row, column + 1);
    }
    return grid;
}

QGroupBox* groupWith(const QString& title, QLayout* layout) {
    auto* group = new QGroupBox(title);
    group->setLayout(layout);
    return group;
}

}  // namespace

// The groups and rows are placed at fixed coordinates, while each group's content is left to its
// own layout.
PrintConfigControls::PrintConfigControls(QDialog& window) {
    window.setFixedSize(kWindowWidth, kWindowHeight);
    buildTopRow(&window);
    buildLabelPrinterGroup(&window);
    buildSheetGroup(&window);
    buildBottomRow(window);
    buildHiddenControls(&window);
}

void PrintConfigControls::buildTopRow(QWidget* window) {
    auto* row = new QWidget(window);
    // The row spans the window minus 8 pixels on each side: 640 - 16 = 624 wide.
    row->setGeometry(8, 4, kWindowWidth - 16, 28);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("请设置标签尺寸（毫米），并选择打印纸类型  ===>>>")));
    // Unchecked, so a fresh window starts as a label printer window.
    cb_a4 = checkBox("cb_a4", QStringLiteral("A4 版打印纸"), false);
    edt_page_w = numberEdit("edt_page_w", kFresh.edt_page_w);
    edt_page_h = numberEdit("edt_page_h", kFresh.edt_page_h);
    edt_page_w->setFixedWidth(44);
    edt_page_h->setFixedWidth(44);
    layout->addWidget(cb_a4);
    layout->addWidget(new QLabel(QStringLiteral("宽")));
    layout->addWidget(edt_page_w);
    layout->addWidget(new QLabel(QStringLiteral("高")));
    layout->addWidget(edt_page_h);
    layout->addWidget(new QLabel(QStringLiteral("毫米")));
}

void PrintConfigControls::buildLabelPrinterGroup(QWidget* window) {
    gb_not_a4 = named(new QGroupBox(QStringLiteral("标签打印机（支持常见的热敏打印机）"), window), "gb_not_a4");
    gb_not_a4->setGeometry(kGroupBox);
    auto* layout = new QVBoxLayout(gb_not_a4);
    layout->addWidget(buildLabelSizeGroup());
    layout->addWidget(buildStripLayoutGroup());

    // No picture is set here; the window loads the column illustration for the chosen column
    // count.
    Image_noa4 = named(new QLabel(window), "Image_noa4");
    Image_noa4->setGeometry(kIllustrationBox);
    Image_noa4->setScaledContents(true);  // the picture is stretched to its box
}

QWidget* PrintConfigControls::buildLabelSizeGroup() {
    // Width and height of one label, limited to three typed digits.
    edt_print_w = shortNumberEdit("edt_print_w", kFresh.edt_print_w);
    edt_print_h = shortNumberEdit("edt_print_h", kFresh.edt_print_h);
    return groupWith(QStringLiteral("单个标签尺寸（毫米）"),
                     fieldGrid({{QStringLiteral("打印纸宽度"), edt_print_w},
                                {QStringLiteral("打印纸高度"), edt_print_h}}, 2));
}

QWidget* PrintConfigControls::buildStripLayoutGroup() {
    const QString across = QStringLiteral("（标签打印机，不适用 A4 整版打印）");
    // Position 0 is one column; the window turns position p into p + 1 label columns.
    cb_cols = fixedList("cb_cols", {QStringLiteral("单列") + across, QStringLiteral("2  列") + across,
                                    QStringLiteral("3  列") + across, QStringLiteral("4  列") + across}, 0);
    // The margins start at "0", not from kFresh.
    edt_print_L = shortNumberEdit("edt_print_L", "0");
    edt_print_r = shortNumberEdit("edt_print_r", "0");
    edt_print_t = shortNumberEdit("edt_print_t", "0");
    edt_print_b = shortNumberEdit("edt_print_b", "0");
    // The window reads the chosen item's text as a number of rows per minute.
    cb_print_freq = fixedList("cb_print_freq", rowsPerMinuteChoices(), kDefaultRowsPerMinutePosition);
    cb_centerPrinter = checkBox("cb_centerPrinter", QStringLiteral("宽幅的居中打印"), true);
    cb_centerPrinter->setToolTip(QStringLiteral("宽幅的小标签打印机，默认标签居中放置"));

    auto* layout = new QVBoxLayout;
    layout->addWidget(cb_cols);
    layout->addLayout(fieldGrid({{QStringLiteral("左边距"), edt_print_L}, {QStringLiteral("右边距"), edt_print_r},
                                 {QStringLiteral("上边距"), edt_print_t}, {QStringLiteral("下边距"), edt_print_b}}, 2));
    auto* pace = new QHBoxLayout;
    pace->addWidget(new QLabel(QStringLiteral("每分钟打印")));
    pace->addWidget(cb_print_freq);
    pace->addWidget(new QLabel(QStringLiteral("行条码")));
    pace->addStretch();
    layout->addLayout(pace);
    layout->addWidget(cb_centerPrinter);
    return groupWith(QStringLiteral("整体排版（毫米）"), layout);
}

void PrintConfigControls::buildSheetGroup(QWidget* window) {
    gb_a4 = named(new QGroupBox(QStringLiteral("A4版打印机（A4 整版排版 ）"), window), "gb_a4");
    gb_a4->setGeometry(kGroupBox);
    auto* layout = new QVBoxLayout(gb_a4);
    layout->addWidget(buildOrientationGroup());
    layout->addWidget(buildSheetGridGroup());
    layout->addWidget(buildSheetMarginGroup());

    Image_a4 = named(new QLabel(window), "Image_a4");
    Image_a4->setGeometry(kIllustrationBox);
    // Drawn once, at exactly the box's size, so unlike Image_noa4 it needs no stretching.
    Image_a4->setPixmap(drawA4Illustration(kIllustrationBox.size()));
}

QWidget* PrintConfigControls::buildOrientationGroup() {
    // Stored and shown; the page size comes from edt_page_w and edt_page_h alone.
    rg_dir = named(new RadioGroup(QStringLiteral("排版方向"),
                                  {QStringLiteral("纵向（宽210毫米，高297毫米）"),
                                   QStringLiteral("横向（宽297毫米，高210毫米）")}, 1),
                   "rg_dir");
    // Portrait by default; setItemIndex reports the change through itemIndexChanged.
    rg_dir->setItemIndex(0);
    return rg_dir;
}

QWidget* PrintConfigControls::buildSheetGridGroup() {
    // The lists hold 1 to kSheetListCount, so a stored position p means p + 1 rows or columns.
    cb_a4_rows = fixedList("cb_a4_rows", numbersOneTo(kSheetListCount), kFresh.cb_a4_rows);
    cb_a4_cols = fixedList("cb_a4_cols", numbersOneTo(kSheetListCount), kFresh.cb_a4_cols);
    return groupWith(QStringLiteral("排列布局"),
                     fieldGrid({{QStringLiteral("行数"), cb_a4_rows}, {QStringLiteral("列数"), cb_a4_cols}}, 2));
}

QWidget* PrintConfigControls::buildSheetMarginGroup() {
    edt_a4_left = shortNumberEdit("edt_a4_left", "0");
    edt_a4_right = shortNumberEdit("edt_a4_right", "0");
    edt_a4_top = shortNumberEdit("edt_a4_top", "0");
    edt_a4_bot = shortNumberEdit("edt_a4_bot", "0");
    return groupWith(QStringLiteral("A4 版空白边距（毫米），不是每个标签的"),
                     fieldGrid({{QStringLiteral("左"), edt_a4_left}, {QStringLiteral("右"), edt_a4_right},
                                {QStringLiteral("上"), edt_a4_top}, {QStringLiteral("下"), edt_a4_bot}}, 2));
}

void PrintConfigControls::buildBottomRow(QDialog& window) {
    auto* row = new QWidget(&window);
    // QRect::bottom() is top + height - 1, so the row starts at 34 + 300 - 1 + 8 = 341.
    row->setGeometry(8, kGroupBox.bottom() + 8, kWindowWidth - 16, 36);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    cb_printers = named(new QComboBox, "cb_printers");
    cb_printers->setMinimumWidth(300);
    btn_OK = named(new QPushButton(QStringLiteral("确定")), "btn_OK");
    // Enter in the window presses OK.
    btn_OK->setDefault(true);
    layout->addWidget(new QLabel(QStringLiteral("打印机")));
    layout->addWidget(cb_printers);
    layout->addStretch();
    layout->addWidget(btn_OK);
    // The language row starts just under this row: 341 + 36 - 1 + 1 = 377, and at 32 high it ends
    // inside the 420-pixel window.
    buildLanguageRow(window, row->geometry().bottom() + 1);
}

// The chosen printer's own language and resolution; the window shows the
// choice of whichever printer cb_printers names.
void PrintConfigControls::buildLanguageRow(QDialog& window, int top) {
    auto* row = new QWidget(&window);
    row->setGeometry(8, top, kWindowWidth - 16, 32);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The list position is cast to PrinterLanguage and back, so the texts must keep the order of
    // that enum's values.
    cb_language = fixedList("cb_language", languageTexts(), 0);
    QStringList dpiTexts;
    for (const int dpi : languageDpiChoices()) dpiTexts.append(QString::number(dpi));
    // Built in the order of languageDpiChoices, so a list position indexes that list directly.
    cb_printer_dpi = fixedList("cb_printer_dpi", dpiTexts, 0);
    layout->addWidget(new QLabel(QStringLiteral("打印语言")));
    layout->addWidget(cb_language);
    layout->addSpacing(16);
    layout->addWidget(new QLabel(QStringLiteral("打印机分辨率")));
    layout->addWidget(cb_printer_dpi);
    layout->addWidget(new QLabel(QStringLiteral("dpi（ZPL、TSPL 用）")));
    layout->addStretch();
}

LanguageChoice PrintConfigControls::languageChoice() const {
    // With no selection (-1), the language falls back to position 0 and the resolution to the
    // first choice, because QList::value returns the given default for a position outside the
    // list.
    return {PrinterLanguage(std::max(0, cb_language->currentIndex())),
            languageDpiChoices().value(cb_printer_dpi->currentIndex(), languageDpiChoices().front())};
}

void PrintConfigControls::showLanguageChoice(const LanguageChoice& choice) const {
    cb_language->setCurrentIndex(int(choice.language));
    // A resolution not in the list gives indexOf -1, which shows as position 0.
    cb_printer_dpi->setCurrentIndex(std::max(0, int(languageDpiChoices().indexOf(choice.dpi))));
}

// Created without a parent, then given the window as parent, so they belong to the window and can
// be found by name while never being shown.
void PrintConfigControls::buildHiddenControls(QWidget* window) {
    cb_a4_pic = checkBox("cb_a4_pic", QStringLiteral("保存A4版拼图"), true);
    cb_no_single = checkBox("cb_no_single", QStringLiteral("不存单个条码图"), true);
    cb_pic_type = fixedList("cb_pic_type", {"PNG", "JPG"}, 0);
    for (QWidget* hidden : std::initializer_list<QWidget*>{cb_a4_pic, cb_no_single, cb_pic_type}) {
        hidden->setParent(window);
        hidden->hide();
    }
}

std::vector<PrintConfigControls::NumberField> PrintConfigControls::numberFields() const {
    return {{edt_page_w, &PrintFields::edt_page_w},     {edt_page_h, &PrintFields::edt_page_h},
            {edt_print_w, &PrintFields::edt_print_w},   {edt_print_h, &PrintFields::edt_print_h},
            {edt_print_L, &PrintFields::edt_print_L},   {edt_print_r, &PrintFields::edt_print_r},
            {edt_print_t, &PrintFields::edt_print_t},   {edt_print_b, &PrintFields::edt_print_b},
            {edt_a4_left, &PrintFields::edt_a4_left},   {edt_a4_right, &PrintFields::edt_a4_right},
            {edt_a4_top, &PrintFields::edt_a4_top},     {edt_a4_bot, &PrintFields::edt_a4_bot}};
}

// Starts from a default PrintFields, so members that are not read here keep their default values;
// the check box and the orientation are not read.
PrintFields PrintConfigControls::readFields() const {
    PrintFields fields;
    fields.cb_a4 = cb_a4->isChecked();
    for (const NumberField& field : numberFields()) fields.*field.text = field.edit->text();
    fields.cb_a4_rows = cb_a4_rows->currentIndex();
    fields.cb_a4_cols = cb_a4_cols->currentIndex();
    return fields;
}

// Compares member pointers, so only the edit paired with text is written; a member missing from
// the table writes nothing.
void PrintConfigControls::writeField(QString PrintFields::*text, const PrintFields& from) const {
    for (const NumberField& field : numberFields()) {
        if (field.text == text) field.edit->setText(from.*text);
    }
}

// Setting the text also triggers each edit's textChanged reactions, as an operator's typing would;
// cb_a4 is left unchanged.
void PrintConfigControls::writeFields(const PrintFields& from) const {
    for (const NumberField& field : numberFields()) field.edit->setText(from.*field.text);
    cb_a4_rows->setCurrentIndex(from.cb_a4_rows);
    cb_a4_cols->setCurrentIndex(from.cb_a4_cols);
}

}  // namespace tervona::print
