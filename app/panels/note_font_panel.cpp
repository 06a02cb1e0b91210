/*
 * Builds the note row and the font row: the note tick, its bottom or top position and text, then
 * font family, size, alignment and the gap between symbol and note. fontListItems orders the
 * family names so the constructor can select the last entry; makeLongList gives the family and
 * size lists a popup of sixteen rows that is wide enough for its longest entry.
 */
#include "app/panels/note_font_panel.h"

#include "app/number_field.h"
#include "app/panels/control_factory.h"
#include "label/label_number_settings.h"
#include "print/number_text.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace tervona::app {

namespace {

// Rows an open long list shows before it scrolls.
constexpr int kListRows = 16;

QComboBox* makeLongList(QWidget* parent, const char* name, const QStringList& items, int selected) {
    QComboBox* list = makeList(parent, name, items, selected);
    list->setMaxVisibleItems(kListRows);
    // Styles that open a list as a menu over the whole screen (Fusion, the
    // default here) ignore the row count; the plain list popup keeps it.
    list->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
    // The open list is as wide as its longest name, not cut to the closed box.
    QAbstractItemView* view = list->view();
    // Example: a longest entry of 200 pixels, a 16-pixel scroll bar and two 1-pixel frames give a
    // 218-pixel minimum, so the widest name fits beside the scroll bar.
    view->setMinimumWidth(view->sizeHintForColumn(0) +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * view->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    // The closed box sizes itself from setMinimumContentsLength rather than its longest item, so a
    // long family list does not widen the row.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return list;
}

}  // namespace

// Example: families {"Arial", "calibri"} become Arial, calibri, Default after the case-blind sort,
// then 黑体; because 黑体 is appended after sorting, size()-1 always selects it.
QStringList fontListItems(QStringList installedFamilies) {
    installedFamilies << "Default";
    installedFamilies.sort(Qt::CaseInsensitive);
    installedFamilies << "黑体";
    return installedFamilies;
}

NoteFontPanel::NoteFontPanel(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);

    auto* noteRow = new QHBoxLayout;
    cb_note = makeCheck(this, "cb_note", "备注", true);
    noteRow->addWidget(cb_note);
    cb_pos = makeList(this, "cb_pos", {"底部", "顶部"}, 0);
    noteRow->addWidget(cb_pos);
    edt_note = new QLineEdit("文件名，内容概述等", this);
    edt_note->setObjectName("edt_note");
    noteRow->addWidget(edt_note, 1);
    grid->addLayout(noteRow, 0, 0, 1, 8);

    const QStringList fonts = fontListItems(QFontDatabase::families());
    grid->addWidget(makeLabel(this, "Label_fontname", "字体"), 1, 0);
    cb_name = makeLongList(this, "cb_name", fonts, static_cast<int>(fonts.size()) - 1);
    cb_name->setMinimumContentsLength(8);
    grid->addWidget(cb_name, 1, 1);
    grid->addWidget(makeLabel(this, "Label_fontsize", "字号"), 1, 2);
    // Index 9 picks the tenth entry of the size list as the starting size.
    cb_size = makeLongList(this, "cb_size", print::numbersOneTo(500), 9);
    cb_size->setMinimumContentsLength(3);
    grid->addWidget(cb_size, 1, 3);
    grid->addWidget(makeLabel(this, "Label_alignment", "对齐"), 1, 4);
    cb_align = makeList(this, "cb_align", {"居中", "左对齐", "右对齐"}, 1);
    grid->addWidget(cb_align, 1, 5);

    const QString gapHint = "二维码和备注间距，单位是像素";
    QLabel* gapLabel = makeLabel(this, "Label_space", "间距");
    gapLabel->setToolTip(gapHint);
    grid->addWidget(gapLabel, 1, 6);
    // The gap edit starts at kNoteGap's default, takes at most three typed characters and is kept
    // digits-only below.
    edt_slot = makeEdit(this, "edt_slot", label::kNoteGap.defaultText(), 40, 3);
    edt_slot->setToolTip(gapHint);
    grid->addWidget(edt_slot, 1, 7);
    // Only column 1, the font list, takes spare width; the note row above spans all eight columns.
    grid->setColumnStretch(1, 1);

    emptyUnlessDigits(edt_slot);
}

}  // namespace tervona::app
