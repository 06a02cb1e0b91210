/*
 * Wires the batch panel's source buttons to file and database choosers. Before a dialog opens, the
 * workbook and content-file commands ask whether the file follows the template. Yes opens a file
 * dialog, No opens the matching template beside the program, and Cancel does nothing. A chosen
 * source is written into the panel's labels before sourceChanged is called. The notes file is
 * chosen without the question and leaves the other sources alone.
 */
#include "app/batch_source_choosers.h"

#include "app/database_window.h"
#include "app/panels/batch_panel.h"
#include "label/operator_dialogs.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace tervona::app {

namespace {

const QString kWorkbookTemplate = QStringLiteral("template/例子.xlsx");
const QString kContentTemplate = QStringLiteral("template/例子.txt");
const QString kNotesTemplate = QStringLiteral("template/备注.txt");
// Besides the Excel formats, the reader takes the sheets of LibreOffice and csv files.
const QString kWorkbookFilter = QStringLiteral(
    "Excel文件(*.xls *.xlsx)|*.xls;*.xlsx|OpenDocument 表格(*.ods)|*.ods|CSV 文件(*.csv)|*.csv");
const QString kTextFilter = QStringLiteral("文本文件 *.txt|*.txt");
// Appended after a CR to each question; its Yes and No match the two answers confirmAndChoose acts
// on.
const QString kContinueLine = QStringLiteral("\r【是】继续导入，【否】打开模板。");

}  // namespace

BatchSourceChoosers::BatchSourceChoosers(BatchPanel& batch, TfrmDatabase& database, label::OperatorDialogs& dialogs,
                                         QString programFolder, QObject* parent)
    : QObject(parent), batch_(batch), database_(database), dialogs_(dialogs), programFolder_(std::move(programFolder)) {
    connect(batch_.btn_ex, &QPushButton::clicked, this, &BatchSourceChoosers::btn_exClick);
    connect(batch_.btn_txt, &QPushButton::clicked, this, &BatchSourceChoosers::btn_txtClick);
    connect(batch_.btn_txt_t, &QPushButton::clicked, this, &BatchSourceChoosers::btn_txt_tClick);
    connect(batch_.btn_database, &QPushButton::clicked, this, &BatchSourceChoosers::btn_databaseClick);
    connect(batch_.btn_exampleExc, &QPushButton::clicked, this,
            [this] { openTemplate(kWorkbookTemplate); });
    connect(batch_.btn_exampleTxt, &QPushButton::clicked, this,
            [this] { openTemplate(kContentTemplate); });
    connect(batch_.btn_open_txt_t, &QPushButton::clicked, this,
            [this] { openTemplate(kNotesTemplate); });
}

// The workbook, the content file and the database exclude each other:
// choosing one clears the others, so a batch never has to guess which
// source is meant.
void BatchSourceChoosers::btn_exClick() {
    const auto chosen = confirmAndChoose("只有按照模板制作的Excel才能成功导入，是否继续？",
                                         kWorkbookFilter, kWorkbookTemplate);
    if (!chosen) return;
    batch_.chooseDatabase(std::nullopt);
    batch_.lb_xfile->setText(*chosen);
    batch_.lb_tfile->clear();
    // sourceChanged comes after both labels are set, so it sees only the new choice.
    batch_.sourceChanged();
}

void BatchSourceChoosers::btn_txtClick() {
    const auto chosen = confirmAndChoose("只有按照模板制作的txt文件才能成功导入，是否继续？",
                                         kTextFilter, kContentTemplate);
    if (!chosen) return;
    batch_.chooseDatabase(std::nullopt);
    batch_.lb_tfile->setText(*chosen);
    batch_.lb_xfile->clear();
    batch_.sourceChanged();
}

void BatchSourceChoosers::btn_txt_tClick() {
    // The notes file is separate from the three exclusive sources, so no other label is cleared.
    if (const auto chosen = chooseExisting(kTextFilter)) batch_.lb_tfile_t->setText(*chosen);
}

void BatchSourceChoosers::btn_databaseClick() {
    // A cancelled database choice leaves the panel's current source as it was.
    if (const auto chosen = database_.choose()) batch_.chooseDatabase(chosen);
}

void BatchSourceChoosers::openTemplate(const QString& name) {
    // Template names are relative, so programFolder_ must end in a separator: "/opt/app/" +
    // "template/例子.txt".
    dialogs_.openWithDesktop(programFolder_ + name);
}

std::optional<QString> BatchSourceChoosers::confirmAndChoose(const QString& question,
                                                             const QString& filter,
                                                             const QString& templateName) {
    using Dialogs = label::OperatorDialogs;
    switch (dialogs_.message(Dialogs::Icon::Question, question + kContinueLine,
                             Dialogs::Buttons::YesNoCancel)) {
        case Dialogs::Answer::Yes: return chooseExisting(filter);
        case Dialogs::Answer::No: openTemplate(templateName); break;
        // Cancel, or any other answer, chooses nothing.
        default: break;
    }
    return std::nullopt;
}

std::optional<QString> BatchSourceChoosers::chooseExisting(const QString& filter) {
    const auto chosen = dialogs_.openFile(QString(), filter);
    // A cancelled dialog and a path that does not exist both give nothing, so callers get only
    // paths that existed when checked.
    if (!chosen || !QFileInfo::exists(*chosen)) return std::nullopt;
    return chosen;
}

}  // namespace tervona::app
