/*
 * Builds every window of the program, owns it, and connects the windows to each other and to their
 * commands. The constructor fills in default printing, creates the main window, and then the memo,
 * about, print configuration and unit windows. It then wires the menu, the settings load and save,
 * and the single and batch printing. Several values are shared by reference or pointer among the
 * windows and commands: printLayout_, unit_ and a4StartCell_. Later steps use pointers the earlier
 * steps created, so the order of the wire calls matters: the exit steps capture memo_, and the
 * print hook captures config_.
 */
#include "app/journal_window.h"
#include "app/program_windows.h"

#include <QCheckBox>

#include "app/about_window.h"
#include "app/batch_commands.h"
#include "app/config_load.h"
#include "app/database_window.h"
#include "batch/database/stored_database.h"
#include "app/help_links.h"
#include "app/main_form.h"
#include "app/main_window.h"
#include "app/panels/batch_panel.h"
#include "app/memo_commands.h"
#include "settings/memo_file.h"
#include "app/panels/content_panel.h"
#include "app/panels/logo_row_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/panels/size_row_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/single_print_command.h"
#include "app/unit_window.h"
#include "print/windows/print_config_window.h"
#include "print/batch_sheet_stage.h"
#include "print/cups/cups_printing_system.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

namespace tervona::app {

namespace {

// The six fields the unit window receives, in the order UnitHintEdits takes them: symbol width and
// height, picture width and height, then the logo row's top and bottom margin fields.
UnitHintEdits hintEdits(MainForm& form) {
    return {form.sizeRow->edt_size_w, form.sizeRow->edt_size_h,   form.sizeRow->edt_all_w,
            form.sizeRow->edt_all_h,  form.logoRow->edt_margin_t, form.logoRow->edt_margin_b};
}

}  // namespace

// Delegates with the program folder also used as the data folder, so config and memo files sit
// beside the program.
ProgramWindows::ProgramWindows(const QString& programFolder, label::OperatorDialogs& dialogs,
                               ProgramPrinting printing)
    : ProgramWindows(programFolder, programFolder, dialogs, printing) {}

ProgramWindows::ProgramWindows(const QString& programFolder, const QString& dataFolder,
                               label::OperatorDialogs& dialogs, ProgramPrinting printing) {
    // With no printing system given, a CUPS system is created and kept in systemPrinting_. It is
    // handed a callback that processes pending Qt events. Tests pass their own system and skip
    // this.
    if (printing.system == nullptr) {
        systemPrinting_ = std::make_unique<print::CupsPrintingSystem>(
            [] { QCoreApplication::processEvents(); });
        printing.system = systemPrinting_.get();
    }
    // With no pacer given, the member EventLoopPacer is used; it lives as long as this object.
    if (printing.pacer == nullptr) printing.pacer = &systemPacer_;
    // The main window comes first because the other windows take it as parent and read its form
    // and menu.
    main_ = std::make_unique<TfrmMain>(dialogs, programFolder);
    // Filling the memo is the last step of the main window's start-up.
    wireMemo(dataFolder, dialogs);
    about_ = std::make_unique<TfrmAbout>(dialogs, main_.get());
    printConfig_ = std::make_unique<print::Tfrm_Print_config>(programFolder, dialogs, printLayout_,
                                                              printing.system->printerNames(),
                                                              main_.get());
    // The unit window edits the shared unit_ and gets the size and margin fields from the main
    // window's form.
    unitWindow_ = std::make_unique<TfrmUnit>(unit_, hintEdits(main_->form()), dialogs, main_.get());
    main_->setSettingsWindows(printConfig_.get(), unitWindow_.get(), &unit_);
    main_->batchCommands().setPrintLayout(&printLayout_);
    main_->batchCommands().setJournalFolder(dataFolder);
    // wireSettings must follow wireMemo, because the exit steps it installs capture memo_.
    wireMenu(dialogs);
    wireSettings(dataFolder, dialogs);
    wirePrinting(dialogs, printing);
}

ProgramWindows::~ProgramWindows() = default;

// The memo's text is kept in memo1.dat in the data folder. The paste, clear and copy buttons are
// connected with the main window as context, and the stored text is loaded last, after the buttons
// are wired.
void ProgramWindows::wireMemo(const QString& dataFolder, label::OperatorDialogs& dialogs) {
    MainForm& form = main_->form();
    memoFile_ = std::make_unique<settings::MemoFile>(dataFolder + "memo1.dat");
    memo_ = std::make_unique<MemoCommands>(*form.content->Memo1, *form.noteFont->edt_note,
                                           *memoFile_, dialogs, *QApplication::clipboard());
    MemoCommands* memo = memo_.get();
    QObject::connect(form.content->btn_paste, &QPushButton::clicked, main_.get(),
                     [memo] { memo->btn_pasteClick(); });
    QObject::connect(form.content->btn_clear, &QPushButton::clicked, main_.get(),
                     [memo] { memo->btn_clearClick(); });
    QObject::connect(form.content->btn_copy, &QPushButton::clicked, main_.get(),
                     [memo] { memo->btn_copyClick(); });
    memo_->memoload();
}

// The menu's settings and about entries open their windows modally through exec. The help entries
// hand the operator dialogs to the open functions by reference, so those dialogs must outlive this
// object.
void ProgramWindows::wireMenu(label::OperatorDialogs& dialogs) {
    const MainMenu& menu = main_->menu();
    TfrmMain* window = main_.get();
    QObject::connect(menu.N_print_setting, &QAction::triggered, printConfig_.get(),
                     &QDialog::exec);
    QObject::connect(menu.N_about, &QAction::triggered, about_.get(), &QDialog::exec);
    QObject::connect(menu.N_note, &QAction::triggered, window,
                     [&dialogs] { openVideoTutorial(dialogs); });
    QObject::connect(menu.N_web, &QAction::triggered, window, [&dialogs] { openHomePage(dialogs); });
    QObject::connect(menu.N_journal, &QAction::triggered, window,
                     [window, &dialogs] { showJournalWindow(window->batchCommands(), dialogs, window); });
    QObject::connect(main_->form().sizeRow->btn_unit, &QPushButton::clicked, unitWindow_.get(),
                     &QDialog::exec);
}

// The handlers ConfigLoad receives as its dependent steps, in this order. Each re-runs a change or
// click handler of the main, print configuration or unit window.
void ProgramWindows::wireSettings(const QString& dataFolder, label::OperatorDialogs& dialogs) {
    TfrmMain* window = main_.get();
    print::Tfrm_Print_config* printConfig = printConfig_.get();
    TfrmUnit* unitWindow = unitWindow_.get();
    ConfigLoad::DependentSteps steps = {
        [window] { window->cb_showInfoChange(); },
        [window] {
            window->cb_autonoteClick();
            window->form().batch->sourceChanged();  // the stored source files are in place
        },
        [printConfig] { printConfig->cb_print_freqChange(); },
        [printConfig] { printConfig->btn_OKClick(); },
        [printConfig] { printConfig->cb_colsChange(); },
        [printConfig] { printConfig->cb_a4Click(); },
        [unitWindow] { unitWindow->rg_pixClick(); },
    };
    // ConfigLoad reads and writes settings in the data folder. It looks up controls in these three
    // windows.
    config_ = std::make_unique<ConfigLoad>(dataFolder.toStdString(),
                                           SettingsWindows{window, printConfig, unitWindow},
                                           std::move(steps), dialogs);
    // A pair of functions: the first converts stored printer languages into the print window's
    // form, the second converts them back for saving.
    config_->bindPrinterLanguages(
        {[printConfig](const settings::StoredPrinterLanguages& stored) {
             printConfig->setPrinterLanguages(print::languagesFromStored(stored));
         },
         [printConfig] { return print::storedLanguages(printConfig->printerLanguages()); }});
    TfrmDatabase* database = &window->databaseWindow();
    // An absent stored source, or one databaseFromStored cannot turn into settings, leaves the
    // database window's settings unchanged.
    config_->bindDatabaseSource(
        {[database](const std::optional<settings::StoredDatabaseSource>& stored) {
             if (const auto settings = stored ? batch::database::databaseFromStored(*stored) : std::nullopt)
                 database->setSettings(*settings);
         },
         [database] { return batch::database::storedDatabase(database->settings()); }});
    ConfigLoad* config = config_.get();
    // When the print configuration window triggers its hook, the stored configuration is loaded
    // again and the main window's create command runs after it.
    printConfig_->setConfigLoadHook([config, window] {
        config->configloadDB();
        window->btn_createClick();
    });
    MemoCommands* memo = memo_.get();
    // On exit, the memo is saved first and then the configuration.
    window->setExitSteps([memo] { return memo->memosave(); }, [config] { config->configsaveDB(); });
}

// Creates the two start-position windows and the single print command. Both windows share
// printLayout_ and a4StartCell_. The main window must have child timers named Timer_batch and
// Timer_re, because the result of findChild is dereferenced without a check.
void ProgramWindows::wirePrinting(label::OperatorDialogs& dialogs, ProgramPrinting printing) {
    TfrmMain* window = main_.get();
    a4Position_ = std::make_unique<print::Tfrm_a4_position>(
        "Tfrm_a4_position", printLayout_, a4StartCell_, *window->findChild<QTimer*>("Timer_batch"), window);
    a4PositionRe_ = std::make_unique<print::Tfrm_a4_position_re>(
        "Tfrm_a4_position_re", printLayout_, a4StartCell_, *window->findChild<QTimer*>("Timer_re"), window);
    wireBatchPrinting(printing);
    CommandRowPanel& commands = *window->form().commands;
    // Created with the main window as Qt parent, which deletes it; no member holds it.
    auto* single = new SinglePrintCommand(
        commands, window->labelCommands(), dialogs,
        {printing.system, printing.pacer, printConfig_.get(), &printLayout_, &a4StartCell_,
         a4PositionRe_.get()},
        window);
    // While a single print runs, the main window's single commands are disabled, and they are
    // enabled again when it stops.
    QObject::connect(single, &SinglePrintCommand::runningChanged, window,
                     [window](bool running) { window->enableSingleCommands(!running); });
    QObject::connect(commands.btn_print_v, &QPushButton::clicked, single,
                     &SinglePrintCommand::btn_print_vClick);
    // The menu entry and the btn_print_v button start the same command.
    QObject::connect(main_->menu().N_single_print, &QAction::triggered, single,
                     &SinglePrintCommand::btn_print_vClick);
    QObject::connect(commands.btn_print, &QPushButton::clicked, single,
                     &SinglePrintCommand::btn_printClick);
    QObject::connect(commands.btn_pnt_cancel, &QPushButton::clicked, single,
                     &SinglePrintCommand::btn_pnt_cancelClick);
}

// The batch places its labels through the same printing as the single print,
// from the cell the batch's start-position window chose.
void ProgramWindows::wireBatchPrinting(ProgramPrinting printing) {
    BatchCommands& batch = main_->batchCommands();
    print::Tfrm_a4_position* startWindow = a4Position_.get();
    // The batch asks for its start cell through the modal window; only an accepted dialog counts
    // as true.
    batch.setA4StartWindow([startWindow] { return startWindow->exec() == QDialog::Accepted; });
    // The factory builds a fresh SheetRun on each call from the current layout, printer and form
    // choices, so changes made between batches take effect.
    batch.setSheetStage([this, printing](label::Destination destination, const batch::RunPlan::SheetPlaced& placed) {
        print::SheetRun run;
        run.layout = printLayout_;
        run.printer = printConfig_->printerChoice();
        run.destination = destination;
        // Printed labels are verified only when the destination is the printer and the batch
        // panel's verify box is ticked.
        run.verifyPrinted = destination == label::Destination::Printer && main_->form().batch->cb_verify->isChecked();
        run.minimumGrade = verify::minimumGradeAt(main_->form().batch->cb_min_grade->currentIndex());
        // Picture type index 0 means JPG; any other index means PNG.
        run.pictureType = main_->form().commands->cb_pic_type->currentIndex() == 0
                              ? label::PictureType::Jpg
                              : label::PictureType::Png;
        run.startRow = a4StartCell_.sheetCursorRow;
        // The column is the cursor column plus one; for example, cursor column 0 gives start
        // column 1. The row is taken as it is.
        run.startColumn = a4StartCell_.sheetCursorColumn + 1;
        return std::make_unique<print::BatchSheetStage>(
            run, print::SheetServices{printing.system, printing.pacer},
            [placed](const print::SheetOutcome& outcome) {
                placed(outcome.labels, outcome.path, outcome.printer, outcome.systemJob, outcome.read);
            });
    });
}

}  // namespace tervona::app
