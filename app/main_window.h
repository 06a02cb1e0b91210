#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>

#include "app/main_menu.h"
#include "label/unit_setting.h"

class QPushButton;
class QScrollArea;

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

class BatchCommands;
class GroupBlinker;
class MainForm;
class MainLabelCommands;
class SerialReactions;
class TfrmDatabase;

// The main window "Tervona二维码批量生成器": the content memo, the label's
// settings, the single-label commands and the batch group.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` ends in a separator; the window's icon is ico/qr.ico there.
    TfrmMain(label::OperatorDialogs& dialogs, const QString& programFolder,
             QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Reactions that the settings load runs again after filling the controls.
    void cb_showInfoChange();
    void cb_autonoteClick();

    // The print settings and size unit windows, whose controls hold settings
    // the label reads.
    // `unitSetting`, when given, is the program's applied size unit, which the
    // label commands use instead of the unit window's uncommitted controls.
    void setSettingsWindows(QWidget* print, QWidget* unit,
                            const label::UnitSetting* unitSetting = nullptr);

    // The steps of a confirmed exit: the memo is saved first (false when that
    // failed and was reported: the window then stays open), then the settings.
    void setExitSteps(std::function<bool()> saveMemo, std::function<void()> saveSettings);

    MainForm& form() { return *form_; }
    MainLabelCommands& labelCommands() { return *labelCommands_; }
    BatchCommands& batchCommands() { return *batch_; }
    // The window "选择数据库", whose connection is stored with the settings.
    TfrmDatabase& databaseWindow() { return *database_; }
    const MainMenu& menu() const { return menu_; }

    // "单个预览", "保存图片" and "批量生成" of the menu and the buttons.
    void btn_createClick();
    void btn_savepicClick();
    void N_batch_generateClick();

    // While any run goes (a batch, or a single print waiting between copies),
    // the commands that would start another or change its flags are refused.
    void enableSingleCommands(bool enabled);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter anywhere a control does not take it runs the default button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate(const QString& programFolder);
    void connectCommands();
    void makeRaisingTimer(const char* name, QPushButton* button);
    label::OperatorDialogs& dialogs_;
    QScrollArea* scroll_;
    MainForm* form_;
    MainMenu menu_;
    MainLabelCommands* labelCommands_;
    SerialReactions* serial_;
    BatchCommands* batch_;
    TfrmDatabase* database_;
    GroupBlinker* blinker_;
    std::function<bool()> saveMemo_;
    std::function<void()> saveSettings_;
};

}  // namespace tervona::app
