#include "app/batch_commands.h"

#include "app/folder_window.h"
#include "app/item_preview_window.h"
#include "app/main_form.h"
#include "app/panels/batch_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/window_batch.h"
#include "batch/batch_error.h"
#include "batch/batch_run.h"
#include "batch/source_rule.h"
#include "settings/label_settings_from_settings.h"
#include "batch/journal/journal_location.h"
#include "batch/journal/journal_source.h"
#include "batch/journal/run_journal.h"
#include "batch/label_file_writer.h"
#include "batch/verify/run_checks.h"
#include "app/number_field.h"
#include "label/operator_dialogs.h"
#include "label/print_layout.h"
#include "print/batch_sheet_stage.h"
#include "print/printing_system.h"

#include <QCheckBox>
#include <QComboBox>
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

// Steps 1 and 2 of both start commands: the note gap and the quantity.
void BatchCommands::prepareStart() {
    NoteFontPanel& note = *form_.noteFont;
    if (note.edt_slot->text().isEmpty()) note.edt_slot->setText("10");
    if (!note.cb_note->isChecked()) note.edt_slot->setText("0");
    run_.noteGapPx = note.edt_slot->text().toInt();
    if (form_.batch->edt_qty->text().isEmpty()) form_.batch->edt_qty->setText("10");
}

bool BatchCommands::startRun() {
    const bool a4 = printLayout_ != nullptr && printLayout_->a4Sheet;
    if (!a4 || !a4StartWindow_) {
        btn_startClick();
        return true;
    }
    return a4StartWindow_();
}

void BatchCommands::btn_start_vClick() {
    if (running_) return;
    prepareStart();
    const bool a4 = printLayout_ != nullptr && printLayout_->a4Sheet;
    run_.printRequested = false;
    run_.saveLabelFiles = !a4;
    run_.saveSheetFiles = a4;
    startRun();
}

void BatchCommands::btn_batch_printClick() {
    if (running_) return;
    prepareStart();
    run_.printRequested = true;
    run_.saveLabelFiles = false;
    run_.saveSheetFiles = false;
    // A run that took place tells it when it ends; a closed A4 window printed nothing.
    startRun();
}

void BatchCommands::btn_preview_dataClick() {
    if (running_) return;
    if (windows_.main == nullptr) windows_.main = form_.window();
    const std::string codePage = settings::labelSettingsFrom(SettingsReader(windows_).read()).codepage;
    try {
        const std::unique_ptr<batch::BatchSource> source = chooseWindowSource(form_, codePage, openWorkbook_, dialogs_);
        if (!source) {
            dialogs_.message(Dialogs::Icon::Information, batch::kNoSourceMessage, Dialogs::Buttons::Ok);
            return;
        }
        const std::optional<int> count = source->open();
        struct Closing {
            batch::BatchSource& source;
            ~Closing() { source.close(); }
        } closing{*source};
        ItemPreviewWindow window(*source, count.value_or(0), previewItem_, form_.window());
        const bool accepted = runPreview_ ? runPreview_(window) : window.exec() == QDialog::Accepted;
        if (accepted) chosen_ = window.model().selection();
    } catch (const batch::BatchError& error) {
        dialogs_.message(error.icon(), error.message(), Dialogs::Buttons::Ok);
    }
}

void BatchCommands::reprint(Reprint labels) {
    if (running_) return;
    reprint_ = std::move(labels);
    prepareStart();
    run_.printRequested = reprint_->toPrinter;
    run_.saveLabelFiles = !reprint_->toPrinter;
    run_.saveSheetFiles = false;
    btn_startClick();
    reprint_.reset();
}

void BatchCommands::tellPrintDone(const QString& note) {
    QString text = print::kPrintDoneMessage;
    if (!note.isEmpty()) text += QLatin1Char('\r') + note;
    dialogs_.message(Dialogs::Icon::None, text, Dialogs::Buttons::Ok);
}

std::unique_ptr<batch::LabelOutput> BatchCommands::makeOutput(batch::RunChecks& checks) {
    if (run_.saveLabelFiles)
        return std::make_unique<batch::LabelFileWriter>(
            [&checks](int k, const QString& path, std::uint64_t inode) { checks.naming(k, path, inode); },
            [&checks](int k, const QString& path) { checks.written(k, path); });
    if (sheetStage_)
        return sheetStage_(run_, [&checks](int labels, const QString& file, const QString& printer, int job,
                                           const std::vector<batch::LabelVerdict>& read) {
            checks.placed(labels, file, printer, job, read);
        });
    // A main window without the program's printers: sheet pictures from the
    // first cell, and no printer to print on.
    print::SheetRun sheets;
    if (printLayout_ != nullptr) sheets.layout = *printLayout_;
    sheets.printRequested = run_.printRequested;
    sheets.saveSheetFiles = run_.saveSheetFiles;
    return std::make_unique<print::BatchSheetStage>(sheets, print::SheetServices{});
}

void BatchCommands::btn_startClick() {
    if (running_) return;
    BatchPanel& panel = *form_.batch;
    // The report lists pictures beside them: runs to the printer or to sheets have none.
    batch::RunChecks checks(panel.cb_verify->isChecked(), panel.cb_report->isChecked() && run_.saveLabelFiles,
                            batch::minimumGradeAt(panel.cb_min_grade->currentIndex()),
                            run_.printRequested ? batch::ReadBackFrom::PrinterDots : batch::ReadBackFrom::Picture);
    const int fromItem = int(std::clamp(numberOr(panel.edt_from, 1), 1LL, 99999LL));
    const std::unique_ptr<batch::LabelOutput> output = makeOutput(checks);
    batch::OpenedJournal opened;
    if (!journalFolder_.isEmpty()) opened = batch::openJournal(journalFolder_);
    const bool guarded = panel.cb_norepeat->isChecked() && !reprint_;
    batch::RunJournal journal(opened.journal.get(), opened.notice,
                              guarded ? batch::DuplicateGuard::Ask : batch::DuplicateGuard::Off,
                              reprint_ ? reprint_->run : 0);
    checks.setRecorder(&journal);
    // The settings are found among the controls of whole windows.
    if (windows_.main == nullptr) windows_.main = form_.window();
    running_ = true;
    emit runningChanged(true);
    run_.lastItem = false;
    run_.batchCancelRequested = false;
    WindowBatch::Context context{form_, windows_, unitSetting_, printLayout_, *folderWindow_, dialogs_, openWorkbook_,
                                 run_.batchCancelRequested, run_.noteGapPx, &checks, reprint_ ? nullptr : &chosen_};
    if (reprint_) {
        const Reprint& reprint = *reprint_;
        context.reprintSource = [&reprint] {
            return std::make_unique<batch::JournalSource>(reprint.run, reprint.labels);
        };
        context.reprintFolder = reprint.folder;
    }
    WindowBatch shell(std::move(context), *output);
    const batch::ResumePoint resume =
        reprint_ ? batch::ResumePoint() : batch::ResumePoint(fromItem, panel.edt_from_source->text());
    const batch::BatchOutcome outcome =
        batch::runBatch(shell, run_.saveLabelFiles || run_.saveSheetFiles, dialogs_, resume, &journal);
    // The ticks were for this run; a run that never started keeps them.
    if (!reprint_ && outcome.end != batch::BatchOutcome::End::NotStarted) chosen_.reset();
    if (!reprint_) rememberResume(outcome, checks);
    running_ = false;
    emit runningChanged(false);
    // After a failure its own message is the last word; a cancelled run or
    // one that made nothing printed nothing to look for.
    if (run_.printRequested && outcome.end == batch::BatchOutcome::End::Completed && outcome.made > 0)
        tellPrintDone(checks.completionNote());
}

void BatchCommands::rememberResume(const batch::BatchOutcome& outcome, const batch::RunChecks& checks) {
    using End = batch::BatchOutcome::End;
    if (outcome.end == End::NotStarted) return;
    form_.batch->edt_from_source->setText(outcome.source.text());
    if (outcome.end == End::Completed) {
        form_.batch->edt_from->setText("1");
        return;
    }
    const int fromItem = outcome.firstItem;
    // Files are counted as written, not as handed on: a file the writer could
    // not write is made again.
    const int last = run_.saveLabelFiles ? std::min(outcome.last, checks.lastWritten()) : outcome.last;
    form_.batch->edt_from->setText(QString::number(std::max(fromItem, last + 1)));
}

}  // namespace tervona::app
