#include "app/main_label_commands.h"

#include "settings/label_settings_from_settings.h"
#include "app/main_form.h"
#include "app/memo_text.h"
#include "app/panels/content_panel.h"
#include "app/preview_picture.h"
#include "label/label_composer.h"
#include "label/operator_dialogs.h"
#include "label/single_commands.h"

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
        const auto showNow = [this, &settings](const label::ComposedLabel& composed) {
            writeBack(settings);
            show(label::Create1Result{composed, std::nullopt});
        };
        // The corrected fields are on screen while the save dialog asks for a name.
        const auto showFields = [this](const label::LabelSettings& corrected) {
            writeBack(corrected);
        };
        return label::runSingleSave(content, settings, dialogs, label::systemClock(), showNow,
                                    showFields);
    });
}

template <class Command>
void MainLabelCommands::run(Command command) {
    // The settings are found among the controls of whole windows.
    if (windows_.main == nullptr) windows_.main = form_.window();
    settings::Settings collected = collectSettings(windows_);
    // The unit window applies its choice on "确定" or a unit click; a resolution
    // typed and then abandoned must not change the labels.
    if (unitSetting_ != nullptr) {
        collected.set("rg_pix", unitSetting_->unitIsPixels ? "0" : "1");
        collected.set("edt_dpi", std::to_string(qRound(unitSetting_->labelDpi)));
    }
    // An error ends the command with a message; what the command corrected
    // before it failed stays in the fields, as the operator saw it happen.
    std::optional<label::LabelSettings> settings;
    try {
        settings = settings::labelSettingsFrom(collected);
        const label::Create1Result result =
            command(memoContent(*form_.content->Memo1), *settings, dialogs_);
        writeBack(*settings);
        show(result);
    } catch (const std::exception& error) {
        if (settings) writeBack(*settings);
        dialogs_.message(label::OperatorDialogs::Icon::Error, QString::fromUtf8(error.what()),
                         label::OperatorDialogs::Buttons::Ok);
    }
}

void MainLabelCommands::writeBack(const label::LabelSettings& settings) {
    const std::pair<const char*, const QString*> fields[] = {
        {"edt_size_w", &settings.edt_size_w},     {"edt_size_h", &settings.edt_size_h},
        {"edt_all_w", &settings.edt_all_w},       {"edt_all_h", &settings.edt_all_h},
        {"edt_margin_t", &settings.edt_margin_t}, {"edt_margin_b", &settings.edt_margin_b},
        {"edt_slot", &settings.edt_slot}};
    for (const auto& [name, text] : fields) {
        auto* field = form_.findChild<QLineEdit*>(name);
        if (field != nullptr && field->text() != *text) field->setText(*text);
    }
}

void MainLabelCommands::show(const label::Create1Result& result) {
    if (!result.label) return;
    if (result.label->contentWasEmpty) form_.content->Memo1->setPlainText(label::kContentPlaceholder);
    QLabel* area = form_.Image_bar;
    area->setPixmap(QPixmap::fromImage(previewPicture(result.label->image, area->height())));
}

}  // namespace tervona::app
