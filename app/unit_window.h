#pragma once

#include "label/unit_setting.h"

#include <QDialog>
#include <QString>
#include <array>

class QLineEdit;
class QPushButton;
class QLabel;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::print {
class RadioGroup;
}

namespace tervona::app {

// The main window's size and margin edits, whose hints name the size unit.
struct UnitHintEdits {
    QWidget* edt_size_w = nullptr;
    QWidget* edt_size_h = nullptr;
    QWidget* edt_all_w = nullptr;
    QWidget* edt_all_h = nullptr;
    QWidget* edt_margin_t = nullptr;
    QWidget* edt_margin_b = nullptr;
};

// "单位：像素" or "单位：毫米".
QString unitCaption(bool unitIsPixels);

// The hints of the six edits, in the order of UnitHintEdits' fields.
std::array<QString, 6> unitHints(bool unitIsPixels);

// The size unit window "图片单位": picks pixels or millimetres and the
// resolution, and applies the choice to the program's unit setting and to
// the hints of the main window's size edits.
class TfrmUnit : public QDialog {
    Q_OBJECT

public:
    // `unit` is the program's unit setting and `hintEdits` the main window's
    // edits; both must outlive this window.
    TfrmUnit(label::UnitSetting& unit, const UnitHintEdits& hintEdits,
             label::OperatorDialogs& dialogs, QWidget* parent = nullptr);

    // Applies the chosen unit and the resolution in edt_dpi: runs when the
    // operator picks a unit, when "确定" is pressed, and after the stored
    // settings have been loaded.
    void rg_pixClick();

private:
    // False when the resolution could not be read; the unit still changes.
    bool applyUnit();
    bool applyDpi();
    void edt_dpiChange();
    void btn_okClick();
    void refillEmptyDpi();

    label::UnitSetting& unit_;
    UnitHintEdits hintEdits_;
    label::OperatorDialogs& dialogs_;
    print::RadioGroup* rg_pix_;
    QLabel* lb_dpi_;
    QLineEdit* edt_dpi_;
    QPushButton* btn_ok_;
};

}  // namespace tervona::app
