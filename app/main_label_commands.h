#pragma once

#include <QObject>

#include "app/settings_binding.h"
#include "label/create_label.h"
#include "label/label_settings.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::app {

class MainForm;

// The single-label commands of the main window: they read the label's values
// from the windows' controls, run the label core, write the corrected size
// fields back and show the label in the preview area.
class MainLabelCommands : public QObject {
    Q_OBJECT
public:
    MainLabelCommands(MainForm& form, label::OperatorDialogs& dialogs, QObject* parent = nullptr);

    // The windows whose controls hold the settings; the main window at least.
    // `unitSetting`: the program's applied size unit; without one the unit is
    // read from the unit window's controls.
    void setSettingsWindows(const SettingsWindows& windows,
                            const label::UnitSetting* unitSetting = nullptr);

    // "单个预览": the label is composed and shown, nothing is written.
    void btn_createClick();
    // "保存图片": the save dialog, the label file and the folder question.
    void btn_savepicClick();

    // For commands of their own (the single print): the label's settings as
    // the controls hold them, the content, and the preview of one label with
    // the corrected fields written back.
    label::LabelSettings currentSettings();
    QString currentContent() const;
    void showComposed(const label::LabelSettings& settings, const label::ComposedLabel& composed);
    // "扫描校验" is ticked.
    bool verifyTicked() const;
    // When "扫描校验" is ticked: reads the label back and throws
    // label::LabelError with the operator's message when it does not give
    // `content`, so that it is neither written nor printed.
    void verifyWhenTicked(const QString& content, const label::LabelSettings& settings,
                          const label::ComposedLabel& composed) const;

private:
    template <class Command>
    void run(Command command);
    void writeBack(const label::LabelSettings& settings);
    void show(const label::Create1Result& result);

    MainForm& form_;
    label::OperatorDialogs& dialogs_;
    SettingsWindows windows_;
    const label::UnitSetting* unitSetting_ = nullptr;
};

}  // namespace tervona::app
