#include "app/program_windows.h"

#include "app/about_window.h"
#include "app/config_load.h"
#include "app/help_links.h"
#include "app/main_form.h"
#include "app/main_window.h"
#include "app/memo_commands.h"
#include "settings/memo_file.h"
#include "app/panels/content_panel.h"
#include "app/panels/logo_row_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/panels/size_row_panel.h"
#include "app/unit_window.h"
#include "print/print_config_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

namespace {

UnitHintEdits hintEdits(MainForm& form) {
    return {form.sizeRow->edt_size_w, form.sizeRow->edt_size_h,   form.sizeRow->edt_all_w,
            form.sizeRow->edt_all_h,  form.logoRow->edt_margin_t, form.logoRow->edt_margin_b};
}

}  // namespace

ProgramWindows::ProgramWindows(const QString& programFolder, label::OperatorDialogs& dialogs) {
    main_ = std::make_unique<TfrmMain>(dialogs, programFolder);
    // Filling the memo is the last step of the main window's start-up.
    wireMemo(programFolder, dialogs);
    about_ = std::make_unique<TfrmAbout>(dialogs, main_.get());
    printConfig_ = std::make_unique<print::Tfrm_Print_config>(programFolder, dialogs, printLayout_,
                                                              print::Tfrm_Print_config::systemPrinterNames(),
                                                              main_.get());
    unitWindow_ = std::make_unique<TfrmUnit>(unit_, hintEdits(main_->form()), dialogs, main_.get());
    main_->setSettingsWindows(printConfig_.get(), unitWindow_.get(), &unit_);
    wireMenu(dialogs);
    wireSettings(programFolder);
}

ProgramWindows::~ProgramWindows() = default;

void ProgramWindows::wireMemo(const QString& programFolder, label::OperatorDialogs& dialogs) {
    MainForm& form = main_->form();
    memoFile_ = std::make_unique<settings::MemoFile>(programFolder + "memo1.dat");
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

void ProgramWindows::wireMenu(label::OperatorDialogs& dialogs) {
    const MainMenu& menu = main_->menu();
    TfrmMain* window = main_.get();
    QObject::connect(menu.N_print_setting, &QAction::triggered, printConfig_.get(),
                     &QDialog::exec);
    QObject::connect(menu.N_about, &QAction::triggered, about_.get(), &QDialog::exec);
    QObject::connect(menu.N_note, &QAction::triggered, window,
                     [&dialogs] { openVideoTutorial(dialogs); });
    QObject::connect(menu.N_web, &QAction::triggered, window, [&dialogs] { openHomePage(dialogs); });
    QObject::connect(main_->form().sizeRow->btn_unit, &QPushButton::clicked, unitWindow_.get(),
                     &QDialog::exec);
}

void ProgramWindows::wireSettings(const QString& programFolder) {
    TfrmMain* window = main_.get();
    print::Tfrm_Print_config* printConfig = printConfig_.get();
    TfrmUnit* unitWindow = unitWindow_.get();
    ConfigLoad::DependentSteps steps = {
        [window] { window->cb_showInfoChange(); },
        [window] { window->cb_autonoteClick(); },
        [printConfig] { printConfig->cb_print_freqChange(); },
        [printConfig] { printConfig->btn_OKClick(); },
        [printConfig] { printConfig->cb_colsChange(); },
        [printConfig] { printConfig->cb_a4Click(); },
        [unitWindow] { unitWindow->rg_pixClick(); },
    };
    config_ = std::make_unique<ConfigLoad>(programFolder.toStdString(),
                                           SettingsWindows{window, printConfig, unitWindow},
                                           std::move(steps));
    ConfigLoad* config = config_.get();
    printConfig_->setConfigLoadHook([config, window] {
        config->configloadDB();
        window->btn_createClick();
    });
    MemoCommands* memo = memo_.get();
    window->setExitSteps([memo] { return memo->memosave(); }, [config] { config->configsaveDB(); });
}

}  // namespace tervona::app
