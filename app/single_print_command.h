#pragma once

#include <QObject>

#include "print/windows/a4_start_window.h"
#include "label/print_layout.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::print {
class Pacer;
class PrintingSystem;
class Tfrm_Print_config;
}  // namespace tervona::print

namespace tervona::app {

class CommandRowPanel;
class MainLabelCommands;

// Everything the single print works with besides the main window; all outlive it.
struct SinglePrintParts {
    print::PrintingSystem* printing = nullptr;
    print::Pacer* pacer = nullptr;
    print::Tfrm_Print_config* printConfig = nullptr;  // printer, page size, centring
    const label::PrintLayout* layout = nullptr;
    print::A4StartCell* startCell = nullptr;          // written by the start window
    QDialog* startWindow = nullptr;                    // Tfrm_a4_position_re
};

// "单个打印": copies of the label in edt_copys to the printer of the print
// settings, on label printer rows or on an A4 sheet from the cell the start
// window asks for (the run then starts through Timer_re once it has closed).
// "取消打印" stops before the next copy. The run ends with
// "打印完成，请查看电脑默认打印机。", also when the system has no printer
// (after "没有找到打印机！" once); any other failure ends it with its message.
class SinglePrintCommand : public QObject {
    Q_OBJECT
public:
    SinglePrintCommand(CommandRowPanel& commands, MainLabelCommands& labels,
                       label::OperatorDialogs& dialogs, SinglePrintParts parts, QObject* parent);

    void btn_print_vClick();     // the visible button and N_single_print
    void btn_printClick();       // the print run itself (the hidden button)
    void btn_pnt_cancelClick();  // "取消打印"

    bool running() const { return running_; }

signals:
    // True when a print run starts, false when it ends: the window turns off
    // every other start command meanwhile (the copies wait for the pace with
    // the window's events running).
    void runningChanged(bool running);

private:
    void printRun();
    void completionMessage();

    CommandRowPanel& commands_;
    MainLabelCommands& labels_;
    label::OperatorDialogs& dialogs_;
    SinglePrintParts parts_;
    bool cancelRequested_ = false;
    bool running_ = false;
};

}  // namespace tervona::app
