/*
 * Shows the label journal as two linked tables and turns a choice of labels into a reprint
 * request. load reads all runs and selects the last one; through currentCellChanged, that makes
 * showRun read the run's labels into the lower table. reprintChosen gathers the selected labels,
 * or all of them, closes the window and hands the request to the callback. showJournalWindow opens
 * the journal, runs the window modally and starts the reprint only after the window is destroyed.
 */
#include "app/journal_window.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "batch/journal/journal_location.h"
#include "label/operator_dialogs.h"

namespace tervona::app {
namespace {

QTableWidget* makeTable(QWidget* parent, const char* name, const QStringList& headers) {
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void fillRow(QTableWidget* table, int row, const QStringList& cells) {
    for (int column = 0; column < cells.size(); ++column)
        table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

QString sourceCaption(const batch::RunSummary& run) {
    // A run that reprints an earlier one is captioned as a reprint instead of by its source kind.
    // Runs sent to a printer get an extra mark.
    const QString kind = run.reprintOf != 0 ? QStringLiteral("重新生成") : run.source.kind;
    return kind + QLatin1Char(' ') + run.source.identity + (run.toPrinter ? QStringLiteral("（打印）") : QString());
}

QString placeCaption(const batch::LabelRecord& label) {
    // Printed labels show the printer and the job; labels without a printer show their file.
    if (!label.printer.isEmpty()) return QStringLiteral("%1:%2").arg(label.printer).arg(label.job);
    return label.file;
}

}  // namespace

QString runEndCaption(batch::RunEnd end, const QString& message) {
    switch (end) {
        case batch::RunEnd::Done: return QStringLiteral("完成");
        case batch::RunEnd::Cancelled: return QStringLiteral("已取消");
        // Carriage returns in the message become spaces.
        case batch::RunEnd::Failed: return QStringLiteral("失败：") + QString(message).replace('\r', ' ');
        case batch::RunEnd::Interrupted: return QStringLiteral("已中断");
        // Running, and any value the switch does not name, gets the unfinished caption.
        case batch::RunEnd::Running: break;
    }
    return QStringLiteral("未结束");
}

JournalWindow::JournalWindow(batch::LabelJournal& journal, ReprintRequest reprint, QWidget* parent)
    : QDialog(parent), journal_(journal), reprint_(std::move(reprint)) {
    setObjectName("JournalWindow");
    setWindowTitle(QStringLiteral("生成记录"));
    resize(860, 560);
    auto* layout = new QVBoxLayout(this);
    runs_ = makeTable(this, "tbl_runs", {"编号", "开始时间", "来源", "已生成", "结束"});
    runs_->setSelectionMode(QAbstractItemView::SingleSelection);
    labels_ = makeTable(this, "tbl_labels", {"序号", "内容", "备注", "文件或打印机", "校验"});
    labels_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(new QLabel(QStringLiteral("批量："), this));
    layout->addWidget(runs_, 2);
    layout->addWidget(new QLabel(QStringLiteral("标签（可多选，不选则全部）："), this));
    layout->addWidget(labels_, 3);
    auto* buttons = new QDialogButtonBox(this);
    reprintButton_ = buttons->addButton(QStringLiteral("重新生成"), QDialogButtonBox::ActionRole);
    reprintButton_->setObjectName("btn_reprint");
    buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reprintButton_, &QPushButton::clicked, this, &JournalWindow::reprintChosen);
    // Only the new current row is used; the other cell arguments of the signal are ignored.
    connect(runs_, &QTableWidget::currentCellChanged, this, [this](int row) { showRun(row); });
}

void JournalWindow::load() {
    runList_ = journal_.runs();
    runs_->setRowCount(int(runList_.size()));
    for (int row = 0; row < int(runList_.size()); ++row) {
        const batch::RunSummary& run = runList_[std::size_t(row)];
        fillRow(runs_, row, {QString::number(run.id), run.started, sourceCaption(run), QString::number(run.labels),
                             runEndCaption(run.end, run.message)});
    }
    runs_->resizeColumnsToContents();
    // With no runs there is no row to select, so showRun(-1) empties the lower table and disables
    // reprinting.
    if (!runList_.empty()) runs_->setCurrentCell(int(runList_.size()) - 1, 0);
    else showRun(-1);
}

void JournalWindow::showRun(int row) {
    labelList_.clear();
    // An out-of-range row, such as -1, leaves the label list empty, and that also disables the
    // reprint button.
    if (row >= 0 && row < int(runList_.size())) labelList_ = journal_.labels(runList_[std::size_t(row)].id);
    labels_->setRowCount(int(labelList_.size()));
    for (int i = 0; i < int(labelList_.size()); ++i) {
        const batch::LabelRecord& label = labelList_[std::size_t(i)];
        fillRow(labels_, i, {QString::number(label.item), label.content, label.note, placeCaption(label),
                             label.verification});
    }
    reprintButton_->setEnabled(!labelList_.empty());
}

void JournalWindow::reprintChosen() {
    const int row = runs_->currentRow();
    if (row < 0 || labelList_.empty()) return;
    std::set<int> chosen;
    // Selected table rows are indexes into labelList_, because the table is filled in the list's
    // order.
    for (const QModelIndex& index : labels_->selectionModel()->selectedRows()) chosen.insert(index.row());
    BatchCommands::Reprint request;
    const batch::RunSummary& run = runList_[std::size_t(row)];
    request.run = run.id;
    request.toPrinter = run.toPrinter;
    for (int i = 0; i < int(labelList_.size()); ++i)
        if (chosen.empty() || chosen.count(i)) request.labels.push_back(labelList_[std::size_t(i)]);
    // request.labels cannot be empty here, since labelList_ is not empty and any selected row
    // matches one of its labels. front() therefore exists.
    request.folder = QFileInfo(request.labels.front().file).absolutePath();
    // The window is accepted before the callback runs, so the callback sees it already closed.
    accept();
    reprint_(std::move(request));
}

void showJournalWindow(BatchCommands& commands, label::OperatorDialogs& dialogs, QWidget* parent) {
    const batch::OpenedJournal opened = batch::openJournal(commands.journalFolder());
    // A notice is shown even when the journal did open, before the window appears.
    if (!opened.notice.isEmpty())
        dialogs.message(label::OperatorDialogs::Icon::Warning, opened.notice, label::OperatorDialogs::Buttons::Ok);
    // Without a journal there is nothing to show.
    if (!opened.journal) return;
    std::optional<BatchCommands::Reprint> asked;
    {
        JournalWindow window(*opened.journal, [&asked](BatchCommands::Reprint request) { asked = std::move(request); },
                             parent);
        window.load();
        window.exec();
    }
    // The run starts once the window is gone, so its progress shows on the main window.
    if (asked) commands.reprint(std::move(*asked));
}

}  // namespace tervona::app
