#pragma once

#include <QString>
#include <memory>

#include "app/unit_setting.h"
#include "print/print_layout.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::print {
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
class ProgramWindows {
public:
    ProgramWindows(const QString& programFolder, label::OperatorDialogs& dialogs);
    ~ProgramWindows();

    TfrmMain& main() { return *main_; }

private:
    void wireMemo(const QString& programFolder, label::OperatorDialogs& dialogs);
    void wireMenu(label::OperatorDialogs& dialogs);
    void wireSettings(const QString& programFolder);

    print::PrintLayout printLayout_;
    UnitSetting unit_;
    std::unique_ptr<TfrmMain> main_;
    std::unique_ptr<TfrmAbout> about_;
    std::unique_ptr<print::Tfrm_Print_config> printConfig_;
    std::unique_ptr<TfrmUnit> unitWindow_;
    std::unique_ptr<settings::MemoFile> memoFile_;
    std::unique_ptr<MemoCommands> memo_;
    std::unique_ptr<ConfigLoad> config_;
};

}  // namespace tervona::app
