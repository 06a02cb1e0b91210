/*
 * Lays the main form out by hand on each resize. placeRows puts the command row at the top and
 * builds the left column upward from the bottom: batch group, then palette, then note font, with
 * the content panel taking what remains. The logo and size rows sit to the right. FormResize then
 * places the preview label from where the size row's caption ended up, so it must run after
 * placeRows.
 */
#include "app/main_form.h"

#include "app/panels/batch_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/panels/content_panel.h"
#include "app/panels/logo_row_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/panels/palette_panel.h"
#include "app/panels/size_row_panel.h"

#include <QLabel>
#include <QLayout>

namespace tervona::app {

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kLeftColumnWidth = 440;
constexpr int kRowHeight = 28;

// Panels lay out their own controls; a panel that is not shown yet has not
// done so, and the preview's place depends on where a caption ended up.
void placePanel(QWidget* panel, const QRect& place) {
    panel->setGeometry(place);
    if (panel->layout() != nullptr) panel->layout()->activate();
}

}  // namespace

MainForm::MainForm(label::OperatorDialogs& dialogs, QWidget* parent) : QWidget(parent) {
    commands = new CommandRowPanel(this);
    logoRow = new LogoRowPanel(dialogs, this);
    sizeRow = new SizeRowPanel(this);
    content = new ContentPanel(this);
    noteFont = new NoteFontPanel(this);
    palette = new PalettePanel(this);
    batch = new BatchPanel(this);
    Image_bar = new QLabel(this);
    Image_bar->setObjectName("Image_bar");
    Image_bar->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image_bar->setToolTip("生成失败。源码错误");
    // In the scroll area a viewport smaller than the design size scrolls instead of squeezing the
    // rows.
    setMinimumSize(designSize());
}

QSize MainForm::designSize() {
    return {960, 660};
}

void MainForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRows();
    FormResize();
}

void MainForm::placeRows() {
    const int innerWidth = width() - 2 * kMargin;
    placePanel(commands, {kMargin, kMargin, innerWidth, kRowHeight});
    const int top = kMargin + kRowHeight + kGap;
    // The bottom groups take the height their controls need; the memo and
    // the preview area share what is left.
    const int batchHeight = batch->sizeHint().height();
    // Example: a 660-high form with a batch height hint of 120 puts the batch group at y = 660 - 8
    // - 120 = 532.
    const int batchTop = height() - kMargin - batchHeight;
    placePanel(batch, {kMargin, batchTop, innerWidth, batchHeight});

    const int paletteHeight = palette->sizeHint().height();
    const int noteHeight = noteFont->sizeHint().height();
    const int paletteTop = batchTop - kGap - paletteHeight;
    const int noteTop = paletteTop - kGap - noteHeight;
    // The content panel gets whatever lies between the command row's bottom gap (y = 8 + 28 + 6 =
    // 42) and the note font group, less one gap.
    placePanel(content, {kMargin, top, kLeftColumnWidth, noteTop - kGap - top});
    placePanel(noteFont, {kMargin, noteTop, kLeftColumnWidth, noteHeight});
    placePanel(palette, {kMargin, paletteTop, kLeftColumnWidth, paletteHeight});

    // The right column starts after the 440-pixel left column and a double gap: 8 + 440 + 12 =
    // 460.
    const int right = kMargin + kLeftColumnWidth + 2 * kGap;
    const int rightWidth = width() - right - kMargin;
    placePanel(logoRow, {right, top, rightWidth, kRowHeight});
    placePanel(sizeRow, {right, top + kRowHeight + kGap, rightWidth, kRowHeight});
}

void MainForm::FormResize() {
    const QPoint caption = sizeRow->Label_pix->mapTo(this, QPoint(0, 0));
    const int top = caption.y() + 30;
    Image_bar->setGeometry(caption.x(), top, width() - caption.x() - 20, batch->y() - top);
}

}  // namespace tervona::app
