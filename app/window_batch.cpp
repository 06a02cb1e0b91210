#include "app/window_batch.h"

#include "app/folder_window.h"
#include "app/label_form_output.h"
#include "app/main_form.h"
#include "app/memo_text.h"
#include "app/number_field.h"
#include "app/panels/batch_panel.h"
#include "app/panels/content_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/wait_cursor_source.h"
#include "batch/batch_error.h"
#include "batch/verify/run_checks.h"
#include "batch/workbook_source.h"
#include "batch/label_output.h"
#include "label/label_error.h"
#include "label/print_layout.h"
#include "settings/label_settings_from_settings.h"
#include "settings/text_codec.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>

namespace tervona::app {
namespace {

// edt_qty holds at most five digits; edt_notebits is refilled with this.
constexpr long long kMaxQuantity = 99999;
constexpr long long kDefaultNoteBits = 10;

// Asked at the start of each run and kept nowhere; an empty answer leaves
// it to the database's own files (~/.pgpass, the ODBC DSN, MySQL's option file).
batch::database::PasswordPrompt databasePasswordPrompt(
    const std::optional<batch::database::DatabaseSettings>& database, label::OperatorDialogs& dialogs) {
    if (!database) return {};
    const QString address = batch::database::databaseAddress(*database);
    return [address, &dialogs] {
        return dialogs.askSecret(QStringLiteral("请输入数据库 %1 的密码（不保存）。\r"
                                                "空着则使用数据库自己的密码文件。").arg(address));
    };
}

}  // namespace

// The window repaints this often during a run, not for every label: painting
// the memo, the preview and the progress costs more than making a label.
constexpr qint64 kRepaintIntervalMs = 40;

// The check each label passes before it is handed on, when the run has one.
batch::ItemLabelMaker::Check labelCheck(batch::RunChecks* checks) {
    if (checks == nullptr) return {};
    return [checks](int k, const QString& content, const label::ComposedLabel& label,
                    const label::LabelSettings& settings) { checks->check(k, content, label, settings); };
}

WindowBatch::WindowBatch(Context context, batch::LabelOutput& output)
    : context_(std::move(context)),
      settingsReader_(context_.windows),
      output_(output),
      maker_(output, labelCheck(context_.checks)) {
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

void WindowBatch::prepare() {
    label::LabelSettings settings = liveSettings();
    pictureSize_ = batch::batchPictureSize(settings);
    writeBackLabelFields(context_.form, settings);
    // A run that places labels on sheets sizes them here: sizes that leave no
    // sheet refuse the run before the folder is asked for, and a run that
    // prints asks for its printer first. Label files have no sheet to fit.
    try {
        output_.prepare(pictureSize_.pictureWidthPx);
    } catch (const label::LabelError& error) {
        throw batch::BatchError(error.message(), batch::BatchError::Icon::Warning);
    }
}

std::optional<QString> WindowBatch::resolveOutputFolder() {
    TfrmFolder& window = context_.folderWindow;
    std::optional<QString> folder =
        context_.reprintSource ? reprintFolder()
                               : batch::resolveOutputFolder(window.policy(), context_.dialogs, [&window] { window.exec(); });
    if (folder && context_.checks != nullptr) context_.checks->startReport(*folder);
    return folder;
}

QString WindowBatch::completionNote() const {
    return context_.checks != nullptr ? context_.checks->completionNote() : QString();
}

// The folder of the run reprinted; throws when it is gone.
QString WindowBatch::reprintFolder() const {
    if (!QFileInfo(context_.reprintFolder).isDir())
        throw batch::BatchError(QStringLiteral("输出文件夹不存在：%1").arg(context_.reprintFolder));
    return QDir(context_.reprintFolder).absolutePath() + QLatin1Char('/');
}

std::unique_ptr<batch::BatchSource> chooseWindowSource(MainForm& form, const std::string& codePage,
                                                       const batch::WorkbookOpener& openWorkbook,
                                                       label::OperatorDialogs& dialogs) {
    BatchPanel& panel = *form.batch;
    if (panel.edt_notebits->text().isEmpty()) panel.edt_notebits->setText("10");
    batch::SourceChoice choice;
    choice.serial = panel.cb_autoadd->isChecked();
    choice.startValue = panel.edt_start->text();
    choice.quantity = int(std::min(numberOr(panel.edt_qty, 10), kMaxQuantity));
    choice.serialNote = [&panel] {
        return batch::SerialNoteChoice{panel.cb_autonote->isChecked(), numberOr(panel.edt_notebits, kDefaultNoteBits)};
    };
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

std::unique_ptr<batch::BatchSource> WindowBatch::chooseSource() {
    if (context_.reprintSource) return context_.reprintSource();
    return chooseWindowSource(context_.form, liveSettings().codepage, context_.openWorkbook, context_.dialogs);
}

std::optional<batch::ItemSelection> WindowBatch::chooseItems(int count) {
    if (context_.chosen == nullptr || !*context_.chosen) return std::nullopt;
    const batch::ItemSelection& chosen = **context_.chosen;
    // The ticks belong to the items previewed: a source that changed since
    // would make other items than the ticked ones.
    if (chosen.count() != count)
        throw batch::BatchError(QStringLiteral("数据已经变化（预览时 %1 项，现在 %2 项），请重新预览数据后再批量。")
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
    // Clicks, "取消" among them, are taken here once per item; repaints a few
    // times a second.
    const bool repaint = sinceRepaint_.hasExpired(kRepaintIntervalMs);
    if (repaint) {
        showLastLabel();
        repaintChanging(true);
        sinceRepaint_.restart();
    }
    QApplication::processEvents();
    if (repaint) repaintChanging(false);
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
