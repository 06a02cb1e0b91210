/*
 * Implements the size unit dialog: a radio group picks pixels or millimetres, an edit holds the
 * resolution, and a code page box sits alongside them. Picking a unit or pressing OK goes through
 * applyUnit. It records the unit, rewrites the tooltips of the main window's six size edits and
 * refills an empty resolution with the default. Then applyDpi rebuilds the whole unit setting from
 * the choice and the checked number. The resolution edit resets any non-digit text to the default,
 * so applyDpi can fail only on a number outside the limits, and then the dialog stays open.
 */
#include "app/unit_window.h"

#include "app/code_page_box.h"
#include "print/windows/radio_group.h"
#include "label/label_error.h"
#include "label/label_number_settings.h"
#include "label/operator_dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace tervona::app {

namespace {

// The default resolution text, used to prefill the edit and to replace empty or non-digit input.
const QString kDefaultDpi = label::kResolution.defaultText();

// True for an empty string too; empty text is handled by refillEmptyDpi instead.
bool digitsOnly(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

QString unitCaption(bool unitIsPixels) {
    return unitIsPixels ? QStringLiteral("单位：像素") : QStringLiteral("单位：毫米");
}

std::array<QString, 6> unitHints(bool unitIsPixels) {
    const QString unit = unitCaption(unitIsPixels);
    return {QStringLiteral("二维码的宽度，") + unit,
            QStringLiteral("二维码的高度，") + unit,
            QStringLiteral("整个图片的宽度，") + unit,
            QStringLiteral("整个图片的高度，") + unit,
            QStringLiteral("二维码和内容同时显示时，文本内容的上边距，") + unit,
            QStringLiteral("二维码和内容同时显示时，文本内容的下边距，") + unit};
}

TfrmUnit::TfrmUnit(label::UnitSetting& unit, const UnitHintEdits& hintEdits,
                   label::OperatorDialogs& dialogs, QWidget* parent)
    : QDialog(parent), unit_(unit), hintEdits_(hintEdits), dialogs_(dialogs) {
    setObjectName(QStringLiteral("frmUnit"));
    setWindowTitle(QStringLiteral("图片单位"));

    rg_pix_ = new print::RadioGroup(QStringLiteral("图片大小的单位"),
                             {QStringLiteral("像素"), QStringLiteral("毫米")}, 2, this);
    rg_pix_->setObjectName(QStringLiteral("rg_pix"));
    // Pixels is item 0; applyUnit reads index 0 as pixels and any other index as millimetres.
    rg_pix_->setItemIndex(0);
    lb_dpi_ = new QLabel(QStringLiteral("分辨率"), this);
    lb_dpi_->setObjectName(QStringLiteral("lb_dpi"));
    edt_dpi_ = new QLineEdit(kDefaultDpi, this);
    edt_dpi_->setObjectName(QStringLiteral("edt_dpi"));
    btn_ok_ = new QPushButton(QStringLiteral("确定"), this);
    btn_ok_->setObjectName(QStringLiteral("btn_ok"));
    btn_ok_->setDefault(true);

    auto* dpiRow = new QHBoxLayout;
    dpiRow->addWidget(lb_dpi_);
    dpiRow->addWidget(edt_dpi_);
    // The legacy code page lives here with the other settings of how content
    // and sizes are interpreted; it is stored with the settings.
    auto* codePageRow = new QHBoxLayout;
    codePageRow->addWidget(new QLabel(CodePageBox::caption(), this));
    codePageRow->addWidget(new CodePageBox(this));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rg_pix_);
    layout->addLayout(dpiRow);
    layout->addLayout(codePageRow);
    layout->addWidget(btn_ok_, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog border

    connect(rg_pix_, &print::RadioGroup::itemIndexChanged, this, [this] { rg_pixClick(); });
    connect(edt_dpi_, &QLineEdit::textChanged, this, [this] { edt_dpiChange(); });
    connect(btn_ok_, &QPushButton::clicked, this, [this] { btn_okClick(); });
}

void TfrmUnit::rg_pixClick() { applyUnit(); }

bool TfrmUnit::applyUnit() {
    const bool pixels = rg_pix_->itemIndex() == 0;
    // Set before the resolution is checked, so a rejected resolution still leaves the new unit in
    // force.
    unit_.unitIsPixels = pixels;
    const std::array<QString, 6> hints = unitHints(pixels);
    const std::array<QWidget*, 6> edits = {hintEdits_.edt_size_w, hintEdits_.edt_size_h,
                                           hintEdits_.edt_all_w,  hintEdits_.edt_all_h,
                                           hintEdits_.edt_margin_t, hintEdits_.edt_margin_b};
    // Edits that were not given are skipped; hints and edits share the field order of
    // UnitHintEdits.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (edits[i] != nullptr) edits[i]->setToolTip(hints[i]);
    }
    refillEmptyDpi();
    return applyDpi();
}

bool TfrmUnit::applyDpi() {
    try {
        const int dpi = label::checkedNumber(edt_dpi_->text(), label::kResolution);
        // fromChoice takes 0 for pixels and 1 for millimetres, and the result replaces the whole
        // setting, unit included.
        unit_ = label::UnitSetting::fromChoice(unit_.unitIsPixels ? 0 : 1, dpi);
        return true;
    } catch (const label::LabelError& error) {
        // Only a number beyond the limits gets here: the edit keeps to
        // digits. The previous resolution stays in force.
        dialogs_.message(label::OperatorDialogs::Icon::Error, error.message(),
                         label::OperatorDialogs::Buttons::Ok);
        return false;
    }
}

void TfrmUnit::edt_dpiChange() {
    if (digitsOnly(edt_dpi_->text())) return;
    // Any non-digit character, typed or pasted, resets the whole text; this setText fires
    // textChanged and runs this slot again on the default text.
    edt_dpi_->setText(kDefaultDpi);
    dialogs_.message(label::OperatorDialogs::Icon::None, QStringLiteral("只能是数字"),
                     label::OperatorDialogs::Buttons::Ok);
}

void TfrmUnit::btn_okClick() {
    // An empty edit gets the default before applyUnit; the dialog closes only when the resolution
    // was accepted.
    refillEmptyDpi();
    if (applyUnit()) accept();
}

void TfrmUnit::refillEmptyDpi() {
    if (edt_dpi_->text().trimmed().isEmpty()) edt_dpi_->setText(kDefaultDpi);
}

}  // namespace tervona::app
