/*
 * Runs the single-print command. The visible button either starts the print at once or, for an A4
 * sheet layout, first shows the start window. printRun gathers the current label settings, the
 * copies count and the sheet start cell into a SheetRun for print::runSinglePrint. running_ and
 * runningChanged bracket each run. The cancel button sets cancelRequested_, which the run polls
 * through its hooks while events run between copies. A missing printer only warns and still
 * reaches the completion message, while any other std::exception ends the run with its own message
 * instead.
 */
#include "app/single_print_command.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <exception>

#include "app/main_label_commands.h"
#include "app/panels/command_row_panel.h"
#include "label/operator_dialogs.h"
#include "print/windows/print_config_window.h"
#include "print/printing_system.h"
#include "print/single_print.h"

namespace tervona::app {

using Dialogs = label::OperatorDialogs;

SinglePrintCommand::SinglePrintCommand(CommandRowPanel& commands, MainLabelCommands& labels,
                                       label::OperatorDialogs& dialogs, SinglePrintParts parts,
                                       QObject* parent)
    : QObject(parent), commands_(commands), labels_(labels), dialogs_(dialogs), parts_(parts) {}

void SinglePrintCommand::btn_print_vClick() {
    // One run at a time: the events let run during a print must not start a second.
    if (running_) return;
    // Without an A4 sheet the run starts here; with one, the start window must first set the
    // starting cell.
    if (!parts_.layout->a4Sheet) {
        btn_printClick();
        return;
    }
    // OK starts Timer_re, whose run ends with the completion message; a start
    // window closed without OK ends the command here.
    if (parts_.startWindow->exec() != QDialog::Accepted) completionMessage();
}

void SinglePrintCommand::btn_printClick() {
    if (running_) return;
    running_ = true;
    emit runningChanged(true);
    printRun();
    running_ = false;
    emit runningChanged(false);
}

void SinglePrintCommand::btn_pnt_cancelClick() { cancelRequested_ = true; }

void SinglePrintCommand::printRun() {
    label::LabelSettings settings;
    try {
        settings = labels_.currentSettings();
        QString copiesText = commands_.edt_copys->text();
        const int copies = print::singlePrintCopies(copiesText);
        // The edit gets copiesText back after singlePrintCopies has seen it, so any change that
        // call makes to the text shows in the control.
        commands_.edt_copys->setText(copiesText);
        // Cleared at the start, so a cancel click left over from an earlier run does not stop this
        // one.
        cancelRequested_ = false;
        print::SheetRun run;
        run.layout = *parts_.layout;
        run.printer = parts_.printConfig->printerChoice();
        run.startRow = parts_.startCell->sheetCursorRow;
        // The run takes a start column one higher than the start cell's cursor column.
        run.startColumn = parts_.startCell->sheetCursorColumn + 1;
        // What goes out is the printer's page: that is what "扫描校验" reads.
        run.verifyPrinted = labels_.verifyTicked();
        print::SinglePrintHooks hooks;
        hooks.letEventsRun = [] { QCoreApplication::processEvents(); };
        hooks.cancelRequested = [this] { return cancelRequested_; };
        const QString content = labels_.currentContent();
        hooks.show = [this, &settings, &content](const label::ComposedLabel& composed) {
            labels_.showComposed(settings, composed);
        };
        print::runSinglePrint(content, copies, settings, run,
                              {parts_.printing, parts_.pacer}, hooks);
    } catch (const print::NoPrinter& none) {
        // A missing printer only warns; control falls through to the completion message.
        dialogs_.message(Dialogs::Icon::Warning, none.message(), Dialogs::Buttons::Ok);
    } catch (const std::exception& error) {
        dialogs_.message(Dialogs::Icon::Error, QString::fromUtf8(error.what()), Dialogs::Buttons::Ok);
        // Other failures end here, without the completion message.
        return;
    }
    completionMessage();
}

void SinglePrintCommand::completionMessage() {
    dialogs_.message(Dialogs::Icon::None, print::kPrintDoneMessage, Dialogs::Buttons::Ok);
}

}  // namespace tervona::app
