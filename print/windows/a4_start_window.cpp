/*
 * Asks from which row and column of the A4 sheet a run should start. The lists are refilled from
 * the layout's sheetRows and sheetColumns on every show, so a changed layout shows its new counts
 * and the selection goes back to the first cell. OK writes the choice into the caller's
 * A4StartCell and starts the caller's timer; the window keeps references to the layout, the cell
 * and the timer, so they must outlive it.
 */
#include "print/windows/a4_start_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace tervona::print {
namespace {

// "1" .. `count` (nothing for no cells).
void fillCounting(QComboBox& list, int count) {
    list.clear();
    for (int n = 1; n <= count; ++n) list.addItem(QString::number(n));
    // Index -1 leaves nothing selected when the count is zero or negative.
    list.setCurrentIndex(list.count() > 0 ? 0 : -1);
}

}  // namespace

TA4StartWindow::TA4StartWindow(const QString& name, const label::PrintLayout& layout, A4StartCell& cell,
                               QTimer& timer, QWidget* parent)
    : QDialog(parent), layout_(layout), cell_(cell), timer_(timer) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("A4 版标签起始打印位置"));
    buildControls();
    // The size is fixed while the lists are still empty, before any show fills them.
    setFixedSize(sizeHint());
    connect(btn_ok, &QPushButton::clicked, this, &TA4StartWindow::btn_okClick);
}

void TA4StartWindow::buildControls() {
    auto* sentence = new QHBoxLayout;
    cb_a4_rows = new QComboBox(this);
    cb_a4_rows->setObjectName(QStringLiteral("cb_a4_rows"));
    cb_a4_cols = new QComboBox(this);
    cb_a4_cols->setObjectName(QStringLiteral("cb_a4_cols"));
    sentence->addWidget(new QLabel(QStringLiteral("从第"), this));
    sentence->addWidget(cb_a4_rows);
    sentence->addWidget(new QLabel(QStringLiteral("行"), this));
    sentence->addWidget(cb_a4_cols);
    sentence->addWidget(new QLabel(QStringLiteral("列     开始"), this));
    btn_ok = new QPushButton(QStringLiteral("确定"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setDefault(true);
    auto* column = new QVBoxLayout(this);
    column->addLayout(sentence);
    column->addWidget(new QLabel(QStringLiteral("支持从A4版的中间某个位置开始打印"), this));
    column->addWidget(btn_ok, 0, Qt::AlignHCenter);
}

void TA4StartWindow::showEvent(QShowEvent* event) {
    FormActivate();
    if (parentWidget() != nullptr)
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TA4StartWindow::FormActivate() {
    fillCounting(*cb_a4_rows, layout_.sheetRows);
    fillCounting(*cb_a4_cols, layout_.sheetColumns);
    // Without a row or column to start from there is nothing to confirm.
    btn_ok->setEnabled(cb_a4_rows->count() > 0 && cb_a4_cols->count() > 0);
}

void TA4StartWindow::btn_okClick() {
    // The button is switched off at once, so a repeated click before the window closes does
    // nothing; the next show switches it on again.
    if (!btn_ok->isEnabled()) return;
    btn_ok->setEnabled(false);
    // The row is stored counting from 1 and the column from 0: row 2, column 3 stores 2 and 2.
    cell_.sheetCursorRow = cb_a4_rows->currentIndex() + 1;
    cell_.sheetCursorColumn = cb_a4_cols->currentIndex();
    // Only a confirmed choice starts the timer; a window closed any other way leaves the cell and
    // the timer untouched.
    timer_.start();
    accept();
}

}  // namespace tervona::print
