#include "app/main_label_commands.h"

#include "settings/label_settings_from_settings.h"
#include "app/label_form_output.h"
#include "app/main_form.h"
#include "app/memo_text.h"
#include "app/panels/batch_panel.h"
#include "app/panels/content_panel.h"
#include "batch/verify/verify_gate.h"
#include "label/label_composer.h"
#include "label/operator_dialogs.h"
#include "label/single_commands.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <exception>
#include <optional>
#include <string>

namespace tervona::app {

MainLabelCommands::MainLabelCommands(MainForm& form, label::OperatorDialogs& dialogs,
                                     QObject* parent)
    : QObject(parent), form_(form), dialogs_(dialogs) {}

void MainLabelCommands::setSettingsWindows(const SettingsWindows& windows,
                                           const label::UnitSetting* unitSetting) {
    windows_ = windows;
    unitSetting_ = unitSetting;
}

void MainLabelCommands::btn_createClick() {
    run([](const QString& content, label::LabelSettings& settings, label::OperatorDialogs&) {
        return label::runSinglePreview(content, settings);
    });
}

void MainLabelCommands::btn_savepicClick() {
    run([this](const QString& content, label::LabelSettings& settings,
               label::OperatorDialogs& dialogs) {
        // The label is shown, with the corrected fields, before its file is
        // written and the folder question is asked.
        const auto showNow = [this, &settings, &content](const label::ComposedLabel& composed) {
            showComposed(settings, composed);
            verifyWhenTicked(content, settings, composed);
        };
        // The corrected fields are on screen while the save dialog asks for a name.
        const auto showFields = [this](const label::LabelSettings& corrected) {
            writeBack(corrected);
        };
        return label::runSingleSave(content, settings, dialogs, label::systemClock(), showNow,
                                    showFields);
    });
}

label::LabelSettings MainLabelCommands::currentSettings() {
    // The settings are found among the controls of whole windows.
    if (windows_.main == nullptr) windows_.main = form_.window();
    settings::Settings collected = collectSettings(windows_);
    // The unit window applies its choice on "确定" or a unit click; a resolution
    // typed and then abandoned must not change the labels.
    if (unitSetting_ != nullptr) {
        collected.set("rg_pix", unitSetting_->unitIsPixels ? "0" : "1");
        collected.set("edt_dpi", std::to_string(qRound(unitSetting_->labelDpi)));
    }
    return settings::labelSettingsFrom(collected);
}

bool MainLabelCommands::verifyTicked() const { return form_.batch->cb_verify->isChecked(); }

void MainLabelCommands::verifyWhenTicked(const QString& content, const label::LabelSettings& settings,
                                         const label::ComposedLabel& composed) const {
    if (verifyTicked()) verify::verifyBeforeOutput(0, content, composed, settings);
}

QString MainLabelCommands::currentContent() const { return memoContent(*form_.content->Memo1); }

void MainLabelCommands::showComposed(const label::LabelSettings& settings,
                                     const label::ComposedLabel& composed) {
    writeBack(settings);
    show(label::Create1Result{composed, std::nullopt});
}

template <class Command>
void MainLabelCommands::run(Command command) {
    // An error ends the command with a message; what the command corrected
    // before it failed stays in the fields, as the operator saw it happen.
    std::optional<label::LabelSettings> settings;
    try {
        settings = currentSettings();
        const label::Create1Result result =
            command(currentContent(), *settings, dialogs_);
        writeBack(*settings);
        show(result);
    } catch (const std::exception& error) {
        if (settings) writeBack(*settings);
        dialogs_.message(label::OperatorDialogs::Icon::Error, QString::fromUtf8(error.what()),
                         label::OperatorDialogs::Buttons::Ok);
    }
}

void MainLabelCommands::writeBack(const label::LabelSettings& settings) {
    writeBackLabelFields(form_, settings);
}

void MainLabelCommands::show(const label::Create1Result& result) {
    if (result.label) showComposedLabel(form_, *result.label);
}

}  // namespace tervona::app
