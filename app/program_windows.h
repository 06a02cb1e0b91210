#pragma once

#include <QString>
#include <memory>

#include "label/unit_setting.h"
#include "print/windows/a4_start_window.h"
#include "label/print_layout.h"
#include "print/pacer.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::print {
class PrintingSystem;
class Tfrm_Print_config;
}

namespace tervona::settings {
class MemoFile;
}  // namespace tervona::settings

namespace tervona::app {

class ConfigLoad;
class MemoCommands;
class TfrmAbout;
class TfrmMain;
class TfrmUnit;

// Every window of the program, created in the program's fixed order and
// living until it ends, with the program-wide values they share and the
// commands that join them. The main window's start-up has run when the
// constructor returns; the settings load follows about a second later.
// The printers and the pace of label printers; tests give their own,
// nothing means the system's printers and a real wait.
struct ProgramPrinting {
    print::PrintingSystem* system = nullptr;
    print::Pacer* pacer = nullptr;
};

class ProgramWindows {
public:
    // The operator's files (config.mdb, memo1.dat) are in `dataFolder`
    // (settings::dataFolder() for the real program); pictures and templates in
    // `programFolder`. Both end in a separator.
    ProgramWindows(const QString& programFolder, const QString& dataFolder,
                   label::OperatorDialogs& dialogs, ProgramPrinting printing = {});
    // Everything in the one folder, as in a checkout's build/bin.
    ProgramWindows(const QString& programFolder, label::OperatorDialogs& dialogs,
                   ProgramPrinting printing = {});
    ~ProgramWindows();

    TfrmMain& main() { return *main_; }

private:
    void wireMemo(const QString& dataFolder, label::OperatorDialogs& dialogs);
    void wireMenu(label::OperatorDialogs& dialogs);
    void wireSettings(const QString& dataFolder, label::OperatorDialogs& dialogs);
    void wirePrinting(label::OperatorDialogs& dialogs, ProgramPrinting printing);
    void wireBatchPrinting(ProgramPrinting printing);

    label::PrintLayout printLayout_;
    label::UnitSetting unit_;
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmAbout> about_;
    std::unique_ptr<print::Tfrm_Print_config> printConfig_;
    std::unique_ptr<TfrmUnit> unitWindow_;
    std::unique_ptr<settings::MemoFile> memoFile_;
    std::unique_ptr<MemoCommands> memo_;
    std::unique_ptr<ConfigLoad> config_;
    std::unique_ptr<print::PrintingSystem> systemPrinting_;
    print::EventLoopPacer systemPacer_;
    print::A4StartCell a4StartCell_;
    std::unique_ptr<print::Tfrm_a4_position> a4Position_;
    std::unique_ptr<print::Tfrm_a4_position_re> a4PositionRe_;
};

}  // namespace tervona::app
