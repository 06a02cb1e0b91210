#pragma once

#include <QString>
#include <vector>

#include "print/print_ok_derivation.h"
#include "print/printer_language.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace tervona::print {

class RadioGroup;

// The controls of the print settings window, built into the window given to the
// constructor (which owns them as their Qt parent). Each carries its setting's
// name as objectName.
struct PrintConfigControls {
    explicit PrintConfigControls(QDialog& window);

    QCheckBox* cb_a4;
    QLineEdit* edt_page_w;
    QLineEdit* edt_page_h;

    QGroupBox* gb_not_a4;
    QComboBox* cb_cols;
    QLineEdit* edt_print_w;
    QLineEdit* edt_print_h;
    QLineEdit* edt_print_L;
    QLineEdit* edt_print_r;
    QLineEdit* edt_print_t;
    QLineEdit* edt_print_b;
    QComboBox* cb_print_freq;
    QCheckBox* cb_centerPrinter;

    QGroupBox* gb_a4;
    RadioGroup* rg_dir;
    QComboBox* cb_a4_rows;
    QComboBox* cb_a4_cols;
    QLineEdit* edt_a4_left;
    QLineEdit* edt_a4_right;
    QLineEdit* edt_a4_top;
    QLineEdit* edt_a4_bot;

    QLabel* Image_noa4;
    QLabel* Image_a4;
    QComboBox* cb_printers;
    QPushButton* btn_OK;
    // "打印语言" and "打印机分辨率" of the printer cb_printers names; stored
    // per printer, not as settings columns.
    QComboBox* cb_language;
    QComboBox* cb_printer_dpi;

    // Stored with the settings but never shown, and changing no output.
    QCheckBox* cb_a4_pic;
    QCheckBox* cb_no_single;
    QComboBox* cb_pic_type;  // neither stored nor read

    // The twelve number fields and the PrintFields member each one edits.
    struct NumberField {
        QLineEdit* edit;
        QString PrintFields::*text;
    };
    std::vector<NumberField> numberFields() const;

    PrintFields readFields() const;
    void writeField(QString PrintFields::*text, const PrintFields& from) const;
    void writeFields(const PrintFields& from) const;

    LanguageChoice languageChoice() const;
    void showLanguageChoice(const LanguageChoice& choice) const;

private:
    void buildTopRow(QWidget* window);
    void buildLabelPrinterGroup(QWidget* window);
    QWidget* buildLabelSizeGroup();
    QWidget* buildStripLayoutGroup();
    void buildSheetGroup(QWidget* window);
    QWidget* buildOrientationGroup();
    QWidget* buildSheetGridGroup();
    QWidget* buildSheetMarginGroup();
    void buildBottomRow(QDialog& window);
    void buildLanguageRow(QDialog& window, int top);
    void buildHiddenControls(QWidget* window);
};

}  // namespace tervona::print
