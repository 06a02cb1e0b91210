/*
 * Declares the top-row widget, whose public control pointers, set in its constructor, are the only
 * way to reach its controls.
 */
#pragma once

#include <QWidget>

// Forward declarations suffice because the members are only pointers.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervona::app {

// The top row: symbology, border, and the single-label commands.
class CommandRowPanel : public QWidget {
    Q_OBJECT
public:
    explicit CommandRowPanel(QWidget* parent = nullptr);

    QComboBox* cb_codetype;
    QCheckBox* cb_gs1;
    QCheckBox* cb_gs1_text;
    QCheckBox* cb_noborder;
    QPushButton* btn_create;
    QPushButton* btn_savepic;
    QComboBox* cb_pic_type;
    QPushButton* btn_print_v;
    QLineEdit* edt_copys;
    QPushButton* btn_pnt_cancel;
    QPushButton* btn_print;
};

}  // namespace tervona::app
