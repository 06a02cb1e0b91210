/*
 * Builds the size row: symbol width and height, the unit button, then the whole picture's width
 * and height, each edit starting from its label number setting's default. The symbol edits are
 * kept digits-only by emptyUnlessDigits; each picture edit gets its own handler from
 * connectPictureSide, which also removes non-digit text and turns the value red while it is
 * smaller than the matching symbol side.
 */
#include "app/panels/size_row_panel.h"

#include "app/number_field.h"
#include "app/panels/control_factory.h"
#include "label/label_number_settings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

namespace {

// Width in pixels of each of the four size edits.
constexpr int kEditWidth = 52;

}  // namespace

SizeRowPanel::SizeRowPanel(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Label_pix = makeLabel(this, "Label_pix", "二维码  宽");
    row->addWidget(Label_pix);
    edt_size_w = makeEdit(this, "edt_size_w", label::kSymbolWidth.defaultText(), kEditWidth);
    edt_size_w->setAlignment(Qt::AlignCenter);
    row->addWidget(edt_size_w);
    row->addWidget(makeLabel(this, "Label_h", "高"));
    edt_size_h = makeEdit(this, "edt_size_h", label::kSymbolHeight.defaultText(), kEditWidth);
    row->addWidget(edt_size_h);
    btn_unit = makeButton(this, "btn_unit", "...", "单位选择");
    btn_unit->setFixedWidth(32);
    row->addWidget(btn_unit);
    row->addSpacing(16);
    row->addWidget(makeLabel(this, "Label_ph", "整个图片  宽"));
    edt_all_w = makeEdit(this, "edt_all_w", label::kPictureWidth.defaultText(), kEditWidth);
    row->addWidget(edt_all_w);
    row->addWidget(makeLabel(this, "Label_ih", "高"));
    edt_all_h = makeEdit(this, "edt_all_h", label::kPictureHeight.defaultText(), kEditWidth);
    row->addWidget(edt_all_h);
    row->addStretch(1);

    emptyUnlessDigits(edt_size_w);
    emptyUnlessDigits(edt_size_h);
    // Width pairs with width and height with height, so each picture side is checked only against
    // its own symbol side.
    connectPictureSide(edt_all_w, edt_size_w);
    connectPictureSide(edt_all_h, edt_size_h);
}

void SizeRowPanel::connectPictureSide(QLineEdit* pictureField, QLineEdit* symbolField) {
    connect(pictureField, &QLineEdit::textChanged, pictureField,
            [pictureField, symbolField](const QString& text) {
                // Text that fails isDigitsOnly leaves the colour as it was; a non-empty one is
                // also cleared, which runs this handler again with empty text.
                if (!label::isDigitsOnly(text)) {
                    if (!text.isEmpty()) pictureField->clear();
                    return;
                }
                // Both symbol sides share the default.
                if (symbolField->text().isEmpty()) symbolField->setText(label::kSymbolWidth.defaultText());
                // Example: picture 300 and symbol 400 give 300 < 400, so the text turns red; an
                // empty field counts as 0 through numberOr.
                const bool tooSmall = numberOr(pictureField, 0) < numberOr(symbolField, 0);
                QPalette palette = pictureField->palette();
                // The colour is recomputed only when the picture field changes; editing the symbol
                // field alone does not repaint it.
                palette.setColor(QPalette::Text, tooSmall ? QColor(255, 0, 0) : QColor(0, 0, 0));
                pictureField->setPalette(palette);
            });
}

}  // namespace tervona::app
