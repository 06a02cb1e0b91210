#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/settings_binding.h"
#include "batch/batch_item.h"
#include "batch/item_selection.h"
#include "batch/journal/label_journal.h"
#include "batch/run_plan.h"
#include "batch/source_rule.h"
#include "label/destination.h"
#include "label/print_layout.h"
#include "label/unit_setting.h"

namespace tervona::label {
class OperatorDialogs;
}

namespace tervona::batch {
struct BatchOutcome;
}


namespace tervona::app {

class ItemPreviewWindow;
class MainForm;
class TfrmFolder;

// The batch commands of the main window: "批量生成图片", "批量打印", the run
// behind the hidden "批量生成hide" and "取消". One run at a time: while one
// is going the start commands are refused and runningChanged tells the window
// to refuse its single commands; "取消" stays live.
class BatchCommands : public QObject {
    Q_OBJECT
public:
    // Makes the stage that imposes labels on sheets or prints them, for runs
    // whose labels go to sheet pictures or the printer.
    using SheetStageFactory = batch::RunPlan::SheetStage;

    // Labels of a journal run to make again, as that run made them.
    struct Reprint {
        std::int64_t run = 0;
        std::vector<batch::LabelRecord> labels;
        bool toPrinter = false;
        QString folder;  // for files: where the run wrote them
    };

    BatchCommands(MainForm& form, label::OperatorDialogs& dialogs, const QString& programFolder,
                  QObject* parent = nullptr);
    ~BatchCommands() override;

    void setSettingsWindows(const SettingsWindows& windows, const label::UnitSetting* unitSetting);
    void setPrintLayout(const label::PrintLayout* layout) { printLayout_ = layout; }
    // Replaces the workbook reader (tests script a source of their own).
    void setWorkbookOpener(batch::WorkbookOpener opener) { openWorkbook_ = std::move(opener); }
    // The sheet and printer stage; without one, A4 runs start at the first
    // cell and print runs find no printer.
    void setSheetStage(SheetStageFactory factory) { sheetStage_ = std::move(factory); }
    // Shows the A4 start-position window; true when the operator confirmed it
    // (the window then starts the run through Timer_batch). Without one an A4
    // run starts at once.
    void setA4StartWindow(std::function<bool()> window) { a4StartWindow_ = std::move(window); }
    // Shows an item in the preview panel as "单个预览" does (clicking a row of "预览数据").
    void setItemPreview(std::function<void(const batch::BatchItem&)> preview) { previewItem_ = std::move(preview); }
    // Runs the "预览数据" window; true for OK. Without one it is shown modal.
    void setItemPreviewRunner(std::function<bool(ItemPreviewWindow&)> runner) { runPreview_ = std::move(runner); }

    // "预览数据": the source's items with their ticks; OK keeps the ticks for the next run.
    void btn_preview_dataClick();
    // The items ticked for the next run, if the operator chose any.
    const std::optional<batch::ItemSelection>& chosenItems() const { return chosen_; }

    // The data folder whose journal.db records the runs; without one nothing
    // is recorded and the duplicate guard cannot work.
    void setJournalFolder(QString folder) { journalFolder_ = std::move(folder); }
    const QString& journalFolder() const { return journalFolder_; }

    // Makes the labels again, recorded as a new run marked as a reprint of
    // theirs; the duplicate guard does not ask.
    void reprint(Reprint labels);

    void btn_start_vClick();
    void btn_batch_printClick();
    void btn_startClick();
    void btn_cancelClick() { cancelRequested_ = true; }

    bool running() const { return running_; }
    TfrmFolder& folderWindow() { return *folderWindow_; }

signals:
    void runningChanged(bool running);

private:
    // The start commands' note gap and quantity, refilled where they are
    // empty, and where their labels go.
    void prepareStart(label::Destination destination);
    // Starts the run, after the A4 start-position window when labels go on
    // A4 sheets; false when no run took place.
    bool startRun();
    batch::RunPlan::SheetStage sheetStage() const;
    // The plan's source and output folder: those of a reprint, else the
    // source rule of the batch panel and the folder policy.
    void chooseSourceAndFolder(batch::RunPlan& plan);
    // edt_from after a run: "1" when it completed, else the first item not made.
    void rememberResume(const batch::BatchOutcome& outcome, const batch::RunPlan& plan);
    void tellPrintDone(const QString& note = {});

    MainForm& form_;
    label::OperatorDialogs& dialogs_;
    std::unique_ptr<TfrmFolder> folderWindow_;
    SettingsWindows windows_;
    const label::UnitSetting* unitSetting_ = nullptr;
    const label::PrintLayout* printLayout_ = nullptr;
    batch::WorkbookOpener openWorkbook_;
    SheetStageFactory sheetStage_;
    std::function<bool()> a4StartWindow_;
    std::function<void(const batch::BatchItem&)> previewItem_;
    std::function<bool(ItemPreviewWindow&)> runPreview_;
    std::optional<batch::ItemSelection> chosen_;  // for the next run only
    QString journalFolder_;
    std::optional<Reprint> reprint_;  // while a reprint runs
    label::Destination destination_ = label::Destination::LabelFiles;
    int noteGapPx_ = 0;
    bool cancelRequested_ = false;
    bool running_ = false;
};

}  // namespace tervona::app
