#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/batch_commands.h"
#include "batch/journal/label_journal.h"

class QPushButton;
class QTableWidget;

namespace tervona::app {

// "生成记录": the runs of the journal (time, source, labels made, how each
// ended) and, for the run chosen, its labels. "重新生成" hands the chosen
// labels (all of the run's when none is chosen) to `reprint` once the window
// has closed.
class JournalWindow : public QDialog {
    Q_OBJECT
public:
    using ReprintRequest = std::function<void(BatchCommands::Reprint)>;

    JournalWindow(batch::LabelJournal& journal, ReprintRequest reprint, QWidget* parent = nullptr);

    QTableWidget* runsTable() const { return runs_; }
    QTableWidget* labelsTable() const { return labels_; }
    QPushButton* reprintButton() const { return reprintButton_; }

    // Fills the list of runs from the journal, the newest selected.
    void load();

private:
    void showRun(int row);
    void reprintChosen();

    batch::LabelJournal& journal_;
    ReprintRequest reprint_;
    std::vector<batch::RunSummary> runList_;
    std::vector<batch::LabelRecord> labelList_;
    QTableWidget* runs_;
    QTableWidget* labels_;
    QPushButton* reprintButton_;
};

// How the window names a run's end.
QString runEndCaption(batch::RunEnd end, const QString& message);

// Opens the journal of `commands` and shows the window; a journal that cannot
// be opened is told instead.
void showJournalWindow(BatchCommands& commands, label::OperatorDialogs& dialogs, QWidget* parent);

}  // namespace tervona::app
