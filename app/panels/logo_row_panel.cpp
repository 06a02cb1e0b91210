/*
 * Builds the logo row: a tick, a chooser button and a label showing the chosen picture's path,
 * then the top and bottom margin fields of the side text. The panel keeps a reference to the
 * operator dialogs, which must outlive it, and uses it only in btn_picClick. showMargins hides or
 * shows the four margin controls together; the margin edits start from the label number settings'
 * defaults and are kept digits-only.
 */
#include "app/panels/logo_row_panel.h"

#include "app/number_field.h"
#include "app/panels/control_factory.h"
#include "label/label_number_settings.h"
#include "label/operator_dialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

namespace {

// Width in pixels of each margin edit.
constexpr int kEditWidth = 44;

}  // namespace

LogoRowPanel::LogoRowPanel(label::OperatorDialogs& dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    cb_logo = makeCheck(this, "cb_logo", "Logo 图", false);
    row->addWidget(cb_logo);
    btn_pic = makeButton(this, "btn_pic", "选择");
    row->addWidget(btn_pic);
    label_logo = makeLabel(this, "label_logo", "图片名");
    // A long path must not push the margin fields out of the row.
    label_logo->setMinimumWidth(60);
    label_logo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label_logo, 1);
    const QString topHint = "同时显示二维码和内容的时候，文字上边距";
    lb_margin_t = makeLabel(this, "lb_margin_t", "文字边距  上");
    lb_margin_t->setToolTip(topHint);
    row->addWidget(lb_margin_t);
    edt_margin_t = makeEdit(this, "edt_margin_t", label::kMarginTop.defaultText(), kEditWidth);
    row->addWidget(edt_margin_t);
    lb_margin_b = makeLabel(this, "lb_margin_b", "下");
    lb_margin_b->setToolTip("同时显示二维码和内容的时候，文字下边距");
    row->addWidget(lb_margin_b);
    edt_margin_b = makeEdit(this, "edt_margin_b", label::kMarginBottom.defaultText(), kEditWidth);
    row->addWidget(edt_margin_b);

    emptyUnlessDigits(edt_margin_t);
    emptyUnlessDigits(edt_margin_b);
    connect(btn_pic, &QPushButton::clicked, this, &LogoRowPanel::btn_picClick);
}

void LogoRowPanel::showMargins(bool shown) {
    // The casts give the initializer list the single element type QWidget*, since the four
    // pointers are of two types.
    for (QWidget* control : {static_cast<QWidget*>(lb_margin_t), static_cast<QWidget*>(edt_margin_t),
                             static_cast<QWidget*>(lb_margin_b), static_cast<QWidget*>(edt_margin_b)}) {
        control->setVisible(shown);
    }
}

void LogoRowPanel::btn_picClick() {
    const auto chosen = dialogs_.openFile("选择 Logo 图", "LOGO *.jpg|*.jpg;*.jpeg");
    // The path is shown only when a name came back and the file exists; a cancelled dialog or a
    // missing file leaves the previous path on the label.
    if (chosen && QFileInfo::exists(*chosen)) label_logo->setText(*chosen);
}

}  // namespace tervona::app
