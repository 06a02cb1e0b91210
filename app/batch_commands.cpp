/*
 * Drives the main window's batch runs. Each start command first fills empty fields through
 * prepareStart, then startRun either calls btn_startClick at once or defers to the A4 start
 * window. btn_startClick builds a RunPlan from the panel's ticks and lets chooseSourceAndFolder
 * choose a reprint's journal records or the panel's source and folder policy. It then wraps the
 * form in a WindowBatch shell and hands everything to batch::runBatch. running_ and runningChanged
 * bracket the run, while btn_cancelClick only sets cancelRequested_, which the shell receives by
 * reference; rememberResume then writes where the next run continues.
 */
#include "app/batch_commands.h"

#include "app/folder_window.h"
#include "app/item_preview_window.h"
#include "app/main_form.h"
#include "app/panels/batch_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/window_batch.h"
#include "label/label_error.h"
#include "batch/batch_run.h"
#include "batch/folder_policy.h"
#include "batch/source_rule.h"
#include "settings/label_settings_from_settings.h"
#include "batch/journal/journal_location.h"
#include "batch/journal/journal_source.h"
#include "batch/journal/run_journal.h"
#include "app/number_field.h"
#include "label/operator_dialogs.h"
#include "label/print_layout.h"
#include "print/batch_sheet_stage.h"
#include "print/printing_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

namespace {

using Dialogs = label::OperatorDialogs;

// The legacy code page of the settings before they are loaded; folder.dll is
// read when the window is created, before the settings load.
const std::string kStartCodePage = "GBK";

}  // namespace

BatchCommands::BatchCommands(MainForm& form, Dialogs& dialogs, const QString& programFolder,
                             QObject* parent)
    : QObject(parent), form_(form), dialogs_(dialogs) {
    // Owned by folderWindow_ but shown over the main window; chooseSourceAndFolder passes
    // resolveOutputFolder a callback that execs it.
    folderWindow_ = std::make_unique<TfrmFolder>(programFolder, kStartCodePage, dialogs, form.window());
    BatchPanel& panel = *form.batch;
    connect(panel.btn_preview_data, &QPushButton::clicked, this, &BatchCommands::btn_preview_dataClick);
    connect(panel.btn_start_v, &QPushButton::clicked, this, &BatchCommands::btn_start_vClick);
    connect(panel.btn_batch_print, &QPushButton::clicked, this, &BatchCommands::btn_batch_printClick);
    connect(panel.btn_start, &QPushButton::clicked, this, &BatchCommands::btn_startClick);
    connect(panel.btn_cancel, &QPushButton::clicked, this, &BatchCommands::btn_cancelClick);
}

BatchCommands::~BatchCommands() = default;

void BatchCommands::setSettingsWindows(const SettingsWindows& windows, const label::UnitSetting* unitSetting) {
    windows_ = windows;
    unitSetting_ = unitSetting;
}

void BatchCommands::prepareStart(label::Destination destination) {
    NoteFontPanel& note = *form_.noteFont;
    // An empty gap defaults to 10, but an unticked note then overwrites it with 0, so noteGapPx_
    // is 0 whenever cb_note is off.
    if (note.edt_slot->text().isEmpty()) note.edt_slot->setText("10");
    if (!note.cb_note->isChecked()) note.edt_slot->setText("0");
    noteGapPx_ = note.edt_slot->text().toInt();
    if (form_.batch->edt_qty->text().isEmpty()) form_.batch->edt_qty->setText(QString::number(batch::kRefilledCount));
    destination_ = destination;
}

bool BatchCommands::startRun() {
    // Only an A4 layout that also has an A4 start window goes through that window; every other
    // case runs at once and reports that a run took place.
    const bool a4 = printLayout_ != nullptr && printLayout_->a4Sheet;
    if (!a4 || !a4StartWindow_) {
        btn_startClick();
        return true;
    }
    return a4StartWindow_();
}

void BatchCommands::btn_start_vClick() {
    if (running_) return;
    // A missing layout counts as not A4 when runDestination picks where the labels go.
    prepareStart(batch::runDestination(false, printLayout_ != nullptr && printLayout_->a4Sheet));
    startRun();
}

void BatchCommands::btn_batch_printClick() {
    if (running_) return;
    prepareStart(label::Destination::Printer);
    // A run that took place tells it when it ends; a closed A4 window printed nothing.
    startRun();
}

void BatchCommands::btn_preview_dataClick() {
    if (running_) return;
    // Without a main window the settings reader would have no controls to read; the form's window
    // is used.
    if (windows_.main == nullptr) windows_.main = form_.window();
    const std::string codePage = settings::labelSettingsFrom(SettingsReader(windows_).read()).codepage;
    try {
        const std::unique_ptr<batch::BatchSource> source = chooseWindowSource(form_, codePage, openWorkbook_, dialogs_);
        if (!source) {
            dialogs_.message(Dialogs::Icon::Information, batch::kNoSourceMessage, Dialogs::Buttons::Ok);
            return;
        }
        const std::optional<int> count = source->open();
        // Closing is built only after open() returns, so a source that open() opened is closed
        // both on normal return and when a LabelError unwinds this scope.
        struct Closing {
            batch::BatchSource& source;
            ~Closing() { source.close(); }
        } closing{*source};
        // An item count that open() could not give is shown as 0.
        ItemPreviewWindow window(*source, count.value_or(0), previewItem_, form_.window());
        const bool accepted = runPreview_ ? runPreview_(window) : window.exec() == QDialog::Accepted;
        // Only an accepted window replaces chosen_; a cancelled one keeps any earlier ticks.
        if (accepted) chosen_ = window.model().selection();
    } catch (const label::LabelError& error) {
        dialogs_.message(error.icon(), error.message(), Dialogs::Buttons::Ok);
    }
}

void BatchCommands::reprint(Reprint labels) {
    if (running_) return;
    // reprint_ is set for the span of this call only. btn_startClick reads it to take the journal
    // source and to leave out the duplicate guard, the resume point and the ticks, and it is
    // cleared once the run returns.
    reprint_ = std::move(labels);
    prepareStart(reprint_->toPrinter ? label::Destination::Printer : label::Destination::LabelFiles);
    btn_startClick();
    reprint_.reset();
}

void BatchCommands::tellPrintDone(const QString& note) {
    QString text = print::kPrintDoneMessage;
    // The note follows the done message after a CR, the operator messages' line separator; an
    // empty note leaves the message alone.
    if (!note.isEmpty()) text += QLatin1Char('\r') + note;
    dialogs_.message(Dialogs::Icon::None, text, Dialogs::Buttons::Ok);
}

batch::RunPlan::SheetStage BatchCommands::sheetStage() const {
    if (sheetStage_) return sheetStage_;
    // A main window without the program's printers: sheet pictures from the
    // first cell, and no printer to print on.
    const label::PrintLayout* layout = printLayout_;
    // The layout pointer is copied into the lambda, so the stage uses the layout that was set when
    // sheetStage() was called.
    return [layout](label::Destination destination, const batch::RunPlan::SheetPlaced&) {
        print::SheetRun sheets;
        if (layout != nullptr) sheets.layout = *layout;
        sheets.destination = destination;
        return std::make_unique<print::BatchSheetStage>(sheets, print::SheetServices{});
    };
}

void BatchCommands::chooseSourceAndFolder(batch::RunPlan& plan) {
    if (reprint_) {
        const Reprint& reprint = *reprint_;
        // Both lambdas hold reprint by reference into reprint_. This works because the plan calls
        // them inside btn_startClick, and reprint() resets reprint_ only after that returns.
        plan.setSource([&reprint] { return std::make_unique<batch::JournalSource>(reprint.run, reprint.labels); });
        plan.setFolder([&reprint]() -> std::optional<QString> {
            if (!QFileInfo(reprint.folder).isDir())
                throw label::LabelError(QStringLiteral("输出文件夹不存在：%1").arg(reprint.folder));
            // A relative folder "out" with current directory /data becomes "/data/out/", trailing
            // slash included.
            return QDir(reprint.folder).absolutePath() + QLatin1Char('/');
        });
        return;
    }
    plan.setSource([this] {
        // The code page is read when the plan asks for its source, not when the plan is built, so
        // it follows the settings controls of that moment.
        const std::string codePage = settings::labelSettingsFrom(SettingsReader(windows_).read()).codepage;
        return chooseWindowSource(form_, codePage, openWorkbook_, dialogs_);
    });
    TfrmFolder& window = *folderWindow_;
    plan.setFolder([&window, this] { return batch::resolveOutputFolder(window.policy(), dialogs_, [&window] { window.exec(); }); });
}

void BatchCommands::btn_startClick() {
    if (running_) return;
    BatchPanel& panel = *form_.batch;
    // numberOr falls back to 1, and the clamp keeps the start within 1..batch::kMaxQuantity, so 0
    // or a negative entry starts at item 1.
    const int fromItem = int(std::clamp(numberOr(panel.edt_from, 1), 1LL, batch::kMaxQuantity));
    batch::OpenedJournal opened;
    if (!journalFolder_.isEmpty()) opened = batch::openJournal(journalFolder_);
    // A reprint never asks about duplicates, even with cb_norepeat ticked.
    const bool guarded = panel.cb_norepeat->isChecked() && !reprint_;
    batch::RunJournal journal(opened.journal.get(), opened.notice,
                              guarded ? batch::DuplicateGuard::Ask : batch::DuplicateGuard::Off,
                              reprint_ ? reprint_->run : 0);
    batch::RunPlan plan(destination_,
                        {panel.cb_verify->isChecked(), panel.cb_report->isChecked(),
                         verify::minimumGradeAt(panel.cb_min_grade->currentIndex())},
                        sheetStage());
    // The settings are found among the controls of whole windows.
    if (windows_.main == nullptr) windows_.main = form_.window();
    chooseSourceAndFolder(plan);
    plan.setGs1(form_.commands->cb_gs1->isChecked());
    // running_ is raised before the run so that start clicks during it are refused.
    // cancelRequested_ is cleared so that a cancel left over from an earlier run cannot stop this
    // one.
    running_ = true;
    emit runningChanged(true);
    cancelRequested_ = false;
    // A reprint passes nullptr for the ticks, so chosen_ plays no part in it.
    WindowBatch shell({form_, windows_, unitSetting_, cancelRequested_, noteGapPx_, reprint_ ? nullptr : &chosen_},
                      plan.maker());
    const batch::ResumePoint resume =
        reprint_ ? batch::ResumePoint() : batch::ResumePoint(fromItem, panel.edt_from_source->text());
    const batch::BatchOutcome outcome = batch::runBatch(plan, shell, dialogs_, resume, &journal);
    // The ticks were for this run; a run that never started keeps them.
    if (!reprint_ && outcome.end != batch::BatchOutcome::End::NotStarted) chosen_.reset();
    if (!reprint_) rememberResume(outcome, plan);
    running_ = false;
    emit runningChanged(false);
    // After a failure its own message is the last word; a cancelled run or
    // one that made nothing printed nothing to look for.
    if (destination_ == label::Destination::Printer && outcome.end == batch::BatchOutcome::End::Completed &&
        outcome.made > 0)
        tellPrintDone(plan.completionNote());
}

void BatchCommands::rememberResume(const batch::BatchOutcome& outcome, const batch::RunPlan& plan) {
    using End = batch::BatchOutcome::End;
    if (outcome.end == End::NotStarted) return;
    form_.batch->edt_from_source->setText(outcome.source.text());
    if (outcome.end == End::Completed) {
        form_.batch->edt_from->setText("1");
        return;
    }
    // The next start is the later of the run's first item and one past the last item output. For
    // example, firstItem 5 with last item out 12 gives 13; max keeps it from going back before
    // where this run began.
    form_.batch->edt_from->setText(QString::number(std::max(outcome.firstItem, plan.lastItemOut(outcome.last) + 1)));
}

}  // namespace tervona::app
