#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

// The logo choice and the margins of the side text.
class LogoRowPanel : public QWidget {
    Q_OBJECT
public:
    LogoRowPanel(label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

    // Shows the margin fields only while the content is drawn beside the symbol.
    void showMargins(bool shown);

    QCheckBox* cb_logo;
    QPushButton* btn_pic;
    QLabel* label_logo;
    QLabel* lb_margin_t;
    QLineEdit* edt_margin_t;
    QLabel* lb_margin_b;
    QLineEdit* edt_margin_b;

private:
    void btn_picClick();

    label::OperatorDialogs& dialogs_;
};

}  // namespace tervona::app
