#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "label/operator_dialogs.h"
#include "label/print_layout.h"
#include "print/sheet_output.h"

class QCloseEvent;
class QLineEdit;
class QTimer;

namespace tervona::print {

struct PrintConfigControls;
struct OkDerivation;

// The print settings window "打印设置": label printer or A4 sheet, label size,
// margins, columns, pace, sheet rows and columns, printer. Its OK command derives
// the shared PrintLayout. Every control carries its setting's name as objectName
// (edt_print_w, cb_cols, cb_a4, rg_dir, cb_printers, ...), so the settings store
// and the printing code find them with findChild.
//
// The window is created once at start-up and hidden between uses. Its one-shot
// timer Timer_configload (1000 ms, running from creation) hands over to the
// settings load through the hook set by setConfigLoadHook.
class Tfrm_Print_config : public QDialog {
    Q_OBJECT

public:
    // programFolder: the folder of the program file; the illustrations are its
    // ico/c1.jpg .. ico/c4.jpg. layout: the program's one PrintLayout, which this
    // window updates. printerNames: the printers offered in cb_printers.
    Tfrm_Print_config(QString programFolder, label::OperatorDialogs& dialogs,
                      label::PrintLayout& layout,
                      QStringList printerNames = systemPrinterNames(),
                      QWidget* parent = nullptr);
    ~Tfrm_Print_config() override;

    // Names of the printers installed on this system (empty without printers).
    static QStringList systemPrinterNames();

    // Reactions, public because the settings load runs them after filling the
    // controls, in this order: pace, OK derivation, columns, paper kind.
    void cb_print_freqChange();
    void btn_OKClick();  // "确定": derives PrintLayout, then closes unless a check failed
    void cb_colsChange();
    void cb_a4Click();

    // What printing reads from the window at print time: the printer's name,
    // the A4 page size texts, the centring choice, and that printer's language.
    PrinterChoice printerChoice() const;

    // "打印语言" and "打印机分辨率" of every printer, as the settings file keeps
    // them; the controls show the choice of the printer in cb_printers (a
    // printer without one prints through its driver). The operator's change
    // of either list is kept for that printer.
    void setPrinterLanguages(PrinterLanguages languages);
    const PrinterLanguages& printerLanguages() const { return languages_; }

    // False after an OK whose margin check failed, or that found A4 with a
    // printer language: the window then refuses to close by any means until
    // an OK succeeds.
    bool closeAllowed() const { return closeAllowed_; }

    // What the first tick of Timer_configload runs (the settings load, then the
    // first preview). Without a hook the tick only stops the timer.
    void setConfigLoadHook(std::function<void()> hook);
    QTimer* Timer_configload() const { return timerConfigload_; }
    void Timer_configloadTimer();

public slots:
    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectReactions();
    void numberFieldChange(QLineEdit* field);
    void showColumnPicture(int columns);
    void showMarginFaults(const OkDerivation& derivation);
    bool a4LanguageAllowed();
    void showPrinterLanguage();
    void keepPrinterLanguage();

    QString programFolder_;
    label::OperatorDialogs& dialogs_;
    label::PrintLayout& layout_;
    std::unique_ptr<PrintConfigControls> controls_;  // pointers into this window's widget tree
    QTimer* timerConfigload_;
    std::function<void()> configLoadHook_;
    bool closeAllowed_ = true;
    PrinterLanguages languages_;
};

}  // namespace tervona::print
