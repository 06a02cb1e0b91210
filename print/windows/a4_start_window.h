#pragma once

#include <QDialog>

#include "label/print_layout.h"

class QComboBox;
class QPushButton;
class QTimer;

namespace tervona::print {

// The A4 cursors a run starts from: the row of the first cell to fill and the
// column before it (the placement moves one cell on before each label).
struct A4StartCell {
    int sheetCursorRow = 1;
    int sheetCursorColumn = 0;
};

// "A4 版标签起始打印位置": asks for the row and column of the first cell to
// fill. The lists offer the rows and columns of the confirmed print layout
// `layout`, the one the run will place its labels by (not the print
// settings' lists, which may hold an unconfirmed change); OK writes the cell and starts
// the one-shot `timer`, which runs the command after this window has closed.
// Closing by the close box sets and starts nothing.
class TA4StartWindow : public QDialog {
    Q_OBJECT
public:
    TA4StartWindow(const QString& name, const label::PrintLayout& layout, A4StartCell& cell, QTimer& timer,
                   QWidget* parent);

    QComboBox* cb_a4_rows;
    QComboBox* cb_a4_cols;
    QPushButton* btn_ok;

    // Each time the window is shown: fresh lists at row 1, column 1. OK is
    // offered only when both lists have items.
    void FormActivate();
    void btn_okClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();

    const label::PrintLayout& layout_;
    A4StartCell& cell_;
    QTimer& timer_;
};

// Asked by the batch start commands; starts Timer_batch.
class Tfrm_a4_position : public TA4StartWindow {
    Q_OBJECT
public:
    using TA4StartWindow::TA4StartWindow;
};

// Asked by the single print; starts Timer_re.
class Tfrm_a4_position_re : public TA4StartWindow {
    Q_OBJECT
public:
    using TA4StartWindow::TA4StartWindow;
};

}  // namespace tervona::print
