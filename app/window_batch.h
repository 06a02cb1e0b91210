#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "app/settings_binding.h"
#include "batch/batch_run.h"
#include "batch/item_label.h"
#include "batch/source_rule.h"
#include "label/label_geometry.h"

namespace tervona::app {

class MainForm;

// The source the batch panel names (serial, workbook, text files or a
// database), read with the legacy code page `codePage`; `openWorkbook`
// replaces the workbook reader when set. A database's password is asked
// through `dialogs` when the source opens. Refills an empty edt_notebits.
std::unique_ptr<batch::BatchSource> chooseWindowSource(MainForm& form, const std::string& codePage,
                                                       const batch::WorkbookOpener& openWorkbook,
                                                       label::OperatorDialogs& dialogs);

// The item's content into the memo, its note action onto the note field.
void showItemInForm(MainForm& form, const batch::BatchItem& item);

// The run on the main window: every item goes into the memo and the note
// field, and its label is composed from the settings the windows' controls
// hold at that moment, so a change made during a run applies to the next items.
class WindowBatch : public batch::BatchShell {
public:
    struct Context {
        MainForm& form;
        SettingsWindows windows;
        const label::UnitSetting* unitSetting = nullptr;  // the applied size unit
        const bool& cancelRequested;  // "取消" was clicked
        int noteGapPx = 0;
        const std::optional<batch::ItemSelection>* chosen = nullptr;  // from "预览数据", for this run
    };

    // Labels are made by the run plan's `maker`.
    WindowBatch(Context context, batch::ItemLabelMaker& maker);
    // Shows the last label made and repaints the window as it now stands.
    ~WindowBatch() override;

    int prepare() override;
    std::optional<batch::ItemSelection> chooseItems(int count) override;
    void startProgress(int count) override;
    bool cancelRequested() override;
    void applyItem(const batch::BatchItem& item) override;
    void makeLabel(int k, const QString& picturePath, bool lastItem) override;
    void advanceProgress(int done, int count) override;

private:
    label::LabelSettings liveSettings() const;
    void showLastLabel();
    void repaintChanging(bool enabled);

    Context context_;
    SettingsReader settingsReader_;
    QList<QWidget*> changing_;  // the controls every item changes
    QElapsedTimer sinceRepaint_;
    bool labelShown_ = true;
    batch::ItemLabelMaker& maker_;
    label::LabelGeometry pictureSize_;
};

}  // namespace tervona::app
