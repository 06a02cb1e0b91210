#pragma once

#include <QTabWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace tervona::app {

// The content page: the memo that holds the label's content, its commands and
// the choice of drawing the content beside the symbol.
class ContentPanel : public QTabWidget {
    Q_OBJECT
public:
    explicit ContentPanel(QWidget* parent = nullptr);

    QWidget* TabSheet1;
    QComboBox* cb_showInfo;
    QPushButton* btn_paste;
    QPushButton* btn_clear;
    QPushButton* btn_copy;
    QPlainTextEdit* Memo1;
};

}  // namespace tervona::app
