#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tervona::app {

// Symbol size and whole picture size, in the size unit.
class SizeRowPanel : public QWidget {
    Q_OBJECT
public:
    explicit SizeRowPanel(QWidget* parent = nullptr);

    QLabel* Label_pix;
    QLineEdit* edt_size_w;
    QLineEdit* edt_size_h;
    QPushButton* btn_unit;
    QLineEdit* edt_all_w;
    QLineEdit* edt_all_h;

private:
    // The picture size fields turn red while they are smaller than the symbol.
    void connectPictureSide(QLineEdit* pictureField, QLineEdit* symbolField);
};

}  // namespace tervona::app
