#include "app/window_batch.h"

#include "app/label_form_output.h"
#include "app/main_form.h"
#include "app/memo_text.h"
#include "app/number_field.h"
#include "app/panels/batch_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/panels/content_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/wait_cursor_source.h"
#include "batch/workbook_source.h"
#include "label/label_error.h"
#include "settings/label_settings_from_settings.h"
#include "settings/text_codec.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace tervona::app {
namespace {

// Asked at the start of each run and kept nowhere; an empty answer leaves
// it to the database's own files (~/.pgpass, the ODBC DSN; MySQL has none).
batch::database::PasswordPrompt databasePasswordPrompt(
    const std::optional<batch::database::DatabaseSettings>& database, label::OperatorDialogs& dialogs) {
    if (!database) return {};
    const QString address = batch::database::databaseAddress(*database);
    return [address, &dialogs] {
        return dialogs.askSecret(QStringLiteral("请输入数据库 %1 的密码（不保存）。\r"
                                                "空着则使用数据库自己的密码文件。").arg(address));
    };
}

// The window repaints and takes clicks this often during a run, not for every
// label: painting the memo, the preview and the progress, and a round of the
// event loop, cost more than making a label.
constexpr qint64 kRepaintIntervalMs = 40;

}  // namespace

WindowBatch::WindowBatch(Context context, batch::ItemLabelMaker& maker)
    : context_(std::move(context)), settingsReader_(context_.windows), maker_(maker) {
    MainForm& form = context_.form;
    changing_ = {form.content->Memo1, form.noteFont->edt_note, form.Image_bar, form.batch->ProgressBar1,
                 form.batch->lb_progress};
    repaintChanging(false);
    sinceRepaint_.start();
}

WindowBatch::~WindowBatch() {
    showLastLabel();
    repaintChanging(true);
}

// Only the controls a run changes for every item are held back: the rest of
// the window paints as usual, and these repaint alone when let go.
void WindowBatch::repaintChanging(bool enabled) {
    for (QWidget* control : changing_) control->setUpdatesEnabled(enabled);
}

void WindowBatch::showLastLabel() {
    if (labelShown_) return;
    // A composition that failed took the picture with it: the preview keeps
    // the label shown before.
    if (!maker_.last().image.isNull()) showPreview(context_.form, maker_.last().image);
    labelShown_ = true;
}

label::LabelSettings WindowBatch::liveSettings() const {
    label::LabelSettings settings = settings::labelSettingsFrom(settingsReader_.read());
    if (context_.unitSetting != nullptr) settings.unit = *context_.unitSetting;
    return settings;
}

int WindowBatch::prepare() {
    label::LabelSettings settings = liveSettings();
    pictureSize_ = batch::batchPictureSize(settings);
    writeBackLabelFields(context_.form, settings);
    return pictureSize_.pictureWidthPx;
}

std::unique_ptr<batch::BatchSource> chooseWindowSource(MainForm& form, const std::string& codePage,
                                                       const batch::WorkbookOpener& openWorkbook,
                                                       label::OperatorDialogs& dialogs) {
    BatchPanel& panel = *form.batch;
    if (panel.edt_notebits->text().isEmpty()) panel.edt_notebits->setText(QString::number(batch::kRefilledCount));
    batch::SourceChoice choice;
    choice.serial = panel.cb_autoadd->isChecked();
    choice.startValue = panel.edt_start->text();
    choice.quantity = numberOr(panel.edt_qty, batch::kRefilledCount);
    choice.serialNote = [&panel] {
        return batch::SerialNoteChoice{panel.cb_autonote->isChecked(), numberOr(panel.edt_notebits, batch::kRefilledCount)};
    };
    choice.gs1 = form.commands->cb_gs1->isChecked();
    choice.workbookPath = panel.lb_xfile->text();
    choice.contentPath = panel.lb_tfile->text();
    choice.notesPath = panel.lb_tfile_t->text();
    choice.nameFromNote = [&panel] { return panel.cb_name_code->isChecked(); };
    choice.codec = settings::TextCodec(codePage);
    choice.openWorkbook = openWorkbook ? openWorkbook : withWaitCursor(batch::workbookOpener(codePage));
    choice.database = panel.database();
    choice.databasePassword = databasePasswordPrompt(panel.database(), dialogs);
    return batch::chooseBatchSource(choice);
}

void showItemInForm(MainForm& form, const batch::BatchItem& item) {
    form.content->Memo1->setPlainText(item.content);
    NoteFontPanel& note = *form.noteFont;
    if (item.ticksNote) note.cb_note->setChecked(true);
    if (item.noteAction.kind != batch::NoteAction::Kind::Keep) note.edt_note->setText(item.noteAction.text);
}

std::optional<batch::ItemSelection> WindowBatch::chooseItems(int count) {
    if (context_.chosen == nullptr || !*context_.chosen) return std::nullopt;
    const batch::ItemSelection& chosen = **context_.chosen;
    // The ticks belong to the items previewed: a source that changed since
    // would make other items than the ticked ones.
    if (chosen.count() != count)
        throw label::LabelError(QStringLiteral("数据已经变化（预览时 %1 项，现在 %2 项），请重新预览数据后再批量。")
                                    .arg(chosen.count())
                                    .arg(count));
    return chosen;
}

void WindowBatch::startProgress(int count) {
    QProgressBar* bar = context_.form.batch->ProgressBar1;
    // A range of 0 to 0 would be a moving busy bar: no items is an empty bar.
    bar->setRange(0, std::max(count, 1));
    bar->setValue(0);
}

bool WindowBatch::cancelRequested() {
    // Clicks, "取消" among them, and repaints are taken a few times a second,
    // not for every item: a round of the event loop costs more than a label.
    if (!sinceRepaint_.hasExpired(kRepaintIntervalMs)) return context_.cancelRequested;
    showLastLabel();
    repaintChanging(true);
    sinceRepaint_.restart();
    QApplication::processEvents();
    repaintChanging(false);
    return context_.cancelRequested;
}

void WindowBatch::applyItem(const batch::BatchItem& item) { showItemInForm(context_.form, item); }

void WindowBatch::makeLabel(int k, const QString& picturePath, bool lastItem) {
    const label::LabelSettings settings = liveSettings();
    const label::ComposedLabel& label =
        maker_.make(k, memoContent(*context_.form.content->Memo1), settings, pictureSize_,
                    context_.noteGapPx, picturePath, lastItem);
    labelShown_ = false;
    // The fields the label refilled show as it used them.
    if (!(label.settings == settings)) writeBackLabelFields(context_.form, label.settings);
    markEmptyContent(context_.form, label);
}

void WindowBatch::advanceProgress(int done, int count) {
    context_.form.batch->ProgressBar1->setValue(done);
    context_.form.batch->lb_progress->setText(QStringLiteral("%1 / %2").arg(done).arg(count));
}

}  // namespace tervona::app
