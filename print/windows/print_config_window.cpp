/*
 * The print settings window: it owns the controls, updates the program's shared PrintLayout, and
 * keeps a per-printer language choice. The constructor fills the printer list, applies the paper
 * kind and column picture, connects the reactions, and starts a one-shot timer whose tick runs the
 * settings-load hook. OK runs deriveOnOk on the read fields, writes the filled fields back,
 * reports margin faults, copies the derived layout and decides closeAllowed_. done and closeEvent
 * both check closeAllowed_, so after a failed check the window stays open until an OK passes. The
 * language lists follow the current printer and store the operator's changes in languages_.
 */
#include "print/windows/print_config_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include "label/label_geometry.h"
#include "print/windows/print_config_controls.h"
#include "print/print_ok_derivation.h"
#include "print/cups/cups_destinations.h"
#include "print/print_choices.h"

namespace tervona::print {

namespace {

// The settings load starts 1000 ms after the window is created, when its hook runs.
constexpr int kConfigLoadDelayMs = 1000;

}  // namespace

Tfrm_Print_config::Tfrm_Print_config(QString programFolder, label::OperatorDialogs& dialogs,
                                     label::PrintLayout& layout, QStringList printerNames, QWidget* parent)
    : QDialog(parent),
      programFolder_(std::move(programFolder)),
      dialogs_(dialogs),
      layout_(layout),
      controls_(std::make_unique<PrintConfigControls>(*this)),
      timerConfigload_(new QTimer(this)) {
    setObjectName(QStringLiteral("Tfrm_Print_config"));
    setWindowTitle(QStringLiteral("打印设置"));
    // This runs before connectReactions, so the first selection does not call showPrinterLanguage;
    // setPrinterLanguages shows the language later.
    controls_->cb_printers->addItems(printerNames);  // selects the first printer, if any
    cb_a4Click();
    // A fresh list is at position 0, so this loads ico/c1.jpg.
    showColumnPicture(controls_->cb_cols->currentIndex() + 1);
    connectReactions();

    timerConfigload_->setObjectName(QStringLiteral("Timer_configload"));
    timerConfigload_->setSingleShot(true);
    timerConfigload_->setInterval(kConfigLoadDelayMs);
    connect(timerConfigload_, &QTimer::timeout, this, &Tfrm_Print_config::Timer_configloadTimer);
    timerConfigload_->start();
}

Tfrm_Print_config::~Tfrm_Print_config() = default;

QStringList Tfrm_Print_config::systemPrinterNames() { return cupsPrinterNames(); }

PrinterChoice Tfrm_Print_config::printerChoice() const {
    const PrintConfigControls& c = *controls_;
    return {c.cb_printers->currentText(), c.edt_page_w->text(), c.edt_page_h->text(),
            c.cb_centerPrinter->isChecked(), c.languageChoice()};
}

void Tfrm_Print_config::setPrinterLanguages(PrinterLanguages languages) {
    languages_ = std::move(languages);
    showPrinterLanguage();
}

void Tfrm_Print_config::showPrinterLanguage() {
    const auto found = languages_.find(controls_->cb_printers->currentText());
    controls_->showLanguageChoice(found != languages_.end() ? found->second : LanguageChoice{});
}

void Tfrm_Print_config::keepPrinterLanguage() {
    const QString printer = controls_->cb_printers->currentText();
    // With no printers the name is empty, and nothing is stored under an empty key.
    if (!printer.isEmpty()) languages_[printer] = controls_->languageChoice();
}

void Tfrm_Print_config::connectReactions() {
    const PrintConfigControls& c = *controls_;
    connect(c.cb_a4, &QCheckBox::toggled, this, &Tfrm_Print_config::cb_a4Click);
    // Lists react to the operator's choice only; the settings load runs their
    // reactions itself after it has set every control.
    connect(c.cb_cols, &QComboBox::activated, this, &Tfrm_Print_config::cb_colsChange);
    connect(c.cb_print_freq, &QComboBox::activated, this, &Tfrm_Print_config::cb_print_freqChange);
    connect(c.btn_OK, &QPushButton::clicked, this, &Tfrm_Print_config::btn_OKClick);
    // Connected to index changes, not activation, so the language lists follow the printer whether
    // the operator or the settings load picks it.
    connect(c.cb_printers, &QComboBox::currentIndexChanged, this, &Tfrm_Print_config::showPrinterLanguage);
    // Only the operator's pick is stored; the setCurrentIndex calls in showLanguageChoice do not
    // trigger activated, so showing a choice never writes it back.
    connect(c.cb_language, &QComboBox::activated, this, &Tfrm_Print_config::keepPrinterLanguage);
    connect(c.cb_printer_dpi, &QComboBox::activated, this, &Tfrm_Print_config::keepPrinterLanguage);
    connect(c.cb_a4_pic, &QCheckBox::toggled, this, [&c](bool checked) {
        // Checking cb_a4_pic also checks cb_no_single; unchecking it leaves cb_no_single as it is.
        if (checked) c.cb_no_single->setChecked(true);
    });
    for (const PrintConfigControls::NumberField& field : c.numberFields()) {
        QLineEdit* edit = field.edit;
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { numberFieldChange(edit); });
    }
}

void Tfrm_Print_config::numberFieldChange(QLineEdit* field) {
    // Text with any non-digit is cleared as a whole: "12a" becomes "". The clear raises
    // textChanged again, and an empty text passes.
    if (!field->text().isEmpty() && !label::isDigitsOnly(field->text())) field->clear();
}

void Tfrm_Print_config::cb_print_freqChange() {
    QComboBox* list = controls_->cb_print_freq;
    // A stored position outside the list falls back to the default pace.
    list->setCurrentIndex(positionOrFallback(list->currentIndex(), list->count(), kDefaultRowsPerMinutePosition));
    // QString::toInt gives 0 for text that is not a number.
    layout_.rowsPerMinute = list->currentText().toInt();
}

void Tfrm_Print_config::cb_colsChange() {
    QComboBox* list = controls_->cb_cols;
    list->setCurrentIndex(positionOrFallback(list->currentIndex(), list->count(), kDefaultLabelColumnsPosition));
    // Position 2 becomes 3 label columns and shows ico/c3.jpg.
    layout_.labelColumns = list->currentIndex() + 1;
    showColumnPicture(layout_.labelColumns);
}

void Tfrm_Print_config::showColumnPicture(int columns) {
    const QString path = QDir(programFolder_).filePath(QStringLiteral("ico/c%1.jpg").arg(columns));
    QPixmap picture;
    // A missing or unreadable illustration leaves the box empty; it is only an illustration.
    if (picture.load(path)) {
        controls_->Image_noa4->setPixmap(picture);
    } else {
        controls_->Image_noa4->clear();
    }
}

void Tfrm_Print_config::cb_a4Click() {
    const PrintConfigControls& c = *controls_;
    const bool a4 = c.cb_a4->isChecked();
    // Only one group and illustration shows at a time, and the page size can be edited only for A4
    // sheets.
    c.gb_a4->setVisible(a4);
    c.Image_a4->setVisible(a4);
    c.gb_not_a4->setVisible(!a4);
    c.Image_noa4->setVisible(!a4);
    c.edt_page_w->setEnabled(a4);
    c.edt_page_h->setEnabled(a4);
}

void Tfrm_Print_config::btn_OKClick() {
    closeAllowed_ = true;
    const OkDerivation derivation = deriveOnOk(controls_->readFields(), layout_);
    // The filled fields are shown before the faults, because writeFields would otherwise overwrite
    // the fields that showMarginFaults zeroes.
    controls_->writeFields(derivation.filled);
    showMarginFaults(derivation);
    layout_ = derivation.layout;
    // Because of the &&, the A4 language check and its message run only when the margin check
    // passed.
    closeAllowed_ = derivation.closeAllowed && a4LanguageAllowed();
    // accept goes through done(), which returns without closing while closeAllowed_ is false.
    accept();  // refused while closeAllowed_ is false
}

// Each failed check is reported, then its two fields show "0", so the operator
// sees the corrected fields and confirms again.
void Tfrm_Print_config::showMarginFaults(const OkDerivation& derivation) {
    for (const MarginFault fault : derivation.faults) {
        dialogs_.message(label::OperatorDialogs::Icon::Error, marginFaultMessage(fault),
                         label::OperatorDialogs::Buttons::Ok);
        const MarginFields zeroed = marginFieldsOf(fault);
        controls_->writeField(zeroed.first, derivation.fields);
        controls_->writeField(zeroed.second, derivation.fields);
    }
}

// A4 sheets go through the driver only: a printer language there is refused.
bool Tfrm_Print_config::a4LanguageAllowed() {
    // Label printers, and A4 sheets through the driver, pass without a message.
    if (!controls_->cb_a4->isChecked() ||
        controls_->languageChoice().language == PrinterLanguage::Driver)
        return true;
    dialogs_.message(label::OperatorDialogs::Icon::Error, kA4NeedsDriverMessage,
                     label::OperatorDialogs::Buttons::Ok);
    return false;
}

void Tfrm_Print_config::setConfigLoadHook(std::function<void()> hook) { configLoadHook_ = std::move(hook); }

void Tfrm_Print_config::Timer_configloadTimer() {
    // Timer_configloadTimer is public; stopping the timer cancels a pending tick when it is called
    // directly, so the hook runs only once.
    timerConfigload_->stop();
    if (configLoadHook_) configLoadHook_();
}

void Tfrm_Print_config::done(int result) {
    // accept, reject and Escape all end here; the close box is blocked in closeEvent.
    if (!closeAllowed_) return;
    QDialog::done(result);
}

void Tfrm_Print_config::closeEvent(QCloseEvent* event) {
    if (!closeAllowed_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace tervona::print
