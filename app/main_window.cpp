/*
 * Builds the main window around a scrolling MainForm and creates the helpers for single-label
 * commands, serial reactions, blinking, the database window, batch source choosers and batch
 * commands, then wires menu entries and buttons to them. A batch run disables the single commands
 * through runningChanged, and the single commands also return early while a run goes. Closing asks
 * for confirmation, then runs the memo save, which can keep the window open, and then the settings
 * save.
 */
#include "app/main_window.h"

#include "app/batch_commands.h"
#include "app/batch_source_choosers.h"
#include "app/database_window.h"
#include "app/folder_window.h"
#include "app/group_blinker.h"
#include "app/main_form.h"
#include "app/main_label_commands.h"
#include "app/panels/batch_panel.h"
#include "app/panels/command_row_panel.h"
#include "app/panels/content_panel.h"
#include "app/panels/logo_row_panel.h"
#include "app/panels/note_font_panel.h"
#include "app/panels/palette_panel.h"
#include "app/serial_reactions.h"
#include "app/window_batch.h"
#include "label/operator_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <exception>

namespace tervona::app {

namespace {

// Tooltips stay up ten seconds; FormCreate applies this to every child widget.
constexpr int kHintDisplayMs = 10000;
const QSize kWindowSize(993, 752);

}  // namespace

TfrmMain::TfrmMain(label::OperatorDialogs& dialogs, const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    setObjectName("frmMain");
    setWindowTitle("Tervona二维码批量生成器");
    scroll_ = new QScrollArea(this);
    // The form follows the viewport's size until it reaches its minimum design size, below which
    // scroll bars appear.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    form_ = new MainForm(dialogs, scroll_);
    scroll_->setWidget(form_);
    setCentralWidget(scroll_);
    menu_ = buildMainMenu(*this);
    labelCommands_ = new MainLabelCommands(*form_, dialogs, this);
    serial_ = new SerialReactions(*form_->batch, *form_->content, *form_->noteFont, this);
    blinker_ = new GroupBlinker(form_->batch, this);
    database_ = new TfrmDatabase(dialogs, this);
    // Parented to this window, so Qt keeps it alive without a stored pointer.
    new BatchSourceChoosers(*form_->batch, *database_, dialogs, programFolder, this);
    batch_ = new BatchCommands(*form_, dialogs, programFolder, this);
    // A batch item is put into the form and composed by the ordinary single preview, so it looks
    // exactly as a single preview would. The call goes to labelCommands_ directly, because
    // TfrmMain::btn_createClick returns early while the batch runs.
    batch_->setItemPreview([this](const batch::BatchItem& item) {
        showItemInForm(*form_, item);
        labelCommands_->btn_createClick();
    });
    connectCommands();
    FormCreate(programFolder);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const QString& programFolder) {
    const QIcon icon(programFolder + "ico/qr.ico");
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
    form_->content->setCurrentWidget(form_->content->TabSheet1);
    // findChildren reaches every widget below the window, including the form inside the scroll
    // area and the panels' controls.
    for (QWidget* control : findChildren<QWidget*>()) control->setToolTipDuration(kHintDisplayMs);
    resize(kWindowSize);
    if (const QScreen* display = screen()) {
        // Moving by the difference between the two centres puts the window's centre on the centre
        // of the screen's available area.
        move(display->availableGeometry().center() - rect().center());
    }
    // Applies the current info choice once, so the margin fields match it before the combo is ever
    // activated.
    cb_showInfoChange();
}

void TfrmMain::connectCommands() {
    CommandRowPanel& commands = *form_->commands;
    connect(commands.btn_create, &QPushButton::clicked, this, &TfrmMain::btn_createClick);
    connect(menu_.N_Single_preview, &QAction::triggered, this, &TfrmMain::btn_createClick);
    connect(commands.btn_savepic, &QPushButton::clicked, this, &TfrmMain::btn_savepicClick);
    connect(menu_.N_single_save, &QAction::triggered, this, &TfrmMain::btn_savepicClick);
    connect(menu_.N_batch_generate, &QAction::triggered, this, &TfrmMain::N_batch_generateClick);
    connect(menu_.N_exit, &QAction::triggered, this, &QWidget::close);
    connect(form_->content->cb_showInfo, &QComboBox::activated, this,
            &TfrmMain::cb_showInfoChange);
    // Every colour change previews again, subject to the running check in btn_createClick.
    connect(form_->palette, &PalettePanel::colourChanged, this, &TfrmMain::btn_createClick);
    makeRaisingTimer("Timer_re", commands.btn_print);
    makeRaisingTimer("Timer_batch", form_->batch->btn_start);
    connect(menu_.M_folder, &QAction::triggered, this, [this] { batch_->folderWindow().exec(); });
    // The single commands are disabled while runningChanged reports true and enabled again when it
    // reports false.
    connect(batch_, &BatchCommands::runningChanged, this, [this](bool running) { enableSingleCommands(!running); });
}

void TfrmMain::enableSingleCommands(bool enabled) {
    CommandRowPanel& commands = *form_->commands;
    BatchPanel& batch = *form_->batch;
    for (QWidget* button : {static_cast<QWidget*>(commands.btn_create), static_cast<QWidget*>(commands.btn_savepic),
                            static_cast<QWidget*>(commands.btn_print), static_cast<QWidget*>(commands.btn_print_v),
                            static_cast<QWidget*>(batch.btn_start_v), static_cast<QWidget*>(batch.btn_batch_print)})
        button->setEnabled(enabled);
    // The folder entry is included, so the folder window cannot be opened during a run.
    for (QAction* action : {menu_.N_Single_preview, menu_.N_single_save, menu_.N_single_print, menu_.M_folder})
        action->setEnabled(enabled);
}

// A 30 ms one-shot timer that runs a hidden button's command once a modal
// window has closed; it stops itself before the command runs.
void TfrmMain::makeRaisingTimer(const char* name, QPushButton* button) {
    auto* timer = new QTimer(this);
    timer->setObjectName(name);
    timer->setInterval(30);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, button, &QPushButton::click);
}

void TfrmMain::cb_showInfoChange() {
    const int choice = form_->content->cb_showInfo->currentIndex();
    // Info choices 1 and 2 show the margin fields; any other index, including -1 for an empty
    // combo, hides them.
    form_->logoRow->showMargins(choice == 1 || choice == 2);
}

void TfrmMain::cb_autonoteClick() {
    serial_->cb_autonoteClick();
}

void TfrmMain::setSettingsWindows(QWidget* print, QWidget* unit,
                                  const label::UnitSetting* unitSetting) {
    labelCommands_->setSettingsWindows({this, print, unit}, unitSetting);
    batch_->setSettingsWindows({this, print, unit}, unitSetting);
}

void TfrmMain::setExitSteps(std::function<bool()> saveMemo, std::function<void()> saveSettings) {
    saveMemo_ = std::move(saveMemo);
    saveSettings_ = std::move(saveSettings);
}

void TfrmMain::btn_createClick() {
    // The palette sliders preview too; during a run they change the next items only.
    if (batch_->running()) return;
    labelCommands_->btn_createClick();
}

void TfrmMain::btn_savepicClick() {
    if (batch_->running()) return;
    labelCommands_->btn_savepicClick();
}

void TfrmMain::N_batch_generateClick() {
    // "批量生成" from the menu starts nothing itself; it only makes the batch group blink to draw
    // attention.
    blinker_->attract();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    using Dialogs = label::OperatorDialogs;
    const auto answer =
        dialogs_.message(Dialogs::Icon::Question, "确认退出软件？", Dialogs::Buttons::YesNo);
    if (answer != Dialogs::Answer::Yes) {
        event->ignore();
        return;
    }
    // A memo save that returns false keeps the window open; a step that was never set is skipped.
    if (saveMemo_ && !saveMemo_()) {
        event->ignore();
        return;
    }
    // A failed save tells the operator itself; nothing it throws stops the exit.
    if (saveSettings_) {
        try {
            saveSettings_();
        } catch (const std::exception&) {
        }
    }
    event->accept();
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A button that has the focus answers Enter itself, as on the desktop
        // the window came from; elsewhere the default button does.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused != nullptr ? focused : form_->commands->btn_create)->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

}  // namespace tervona::app
