/*
 * Builds the single row of controls above the label settings: symbology list, GS1 and border
 * ticks, the single preview, save and print commands, picture format and copy count. Every control
 * is made through the control factory with its objectName and placed in a zero-margin horizontal
 * layout that ends in a stretch. The panel connects no signals itself; its public pointers are how
 * its controls are reached.
 */
#include "app/panels/command_row_panel.h"

#include "app/panels/control_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervona::app {

namespace {

// The constructor selects index 0, "Auto"; encodings and symbologies share this one list, so
// entries are chosen by position.
const QStringList kSymbologies = {"Auto",         "Numeric",          "Alphanumeric",
                                  "ISO-8859-1",   "UTF-8 without BOM", "UTF-8 with BOM",
                                  "QR Code",      "Data Matrix",      "CODE ONE",
                                  "CODE16K",      "CODE49",           "PDF417"};

}  // namespace

CommandRowPanel::CommandRowPanel(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeLabel(this, "Label_type", "类型"));
    cb_codetype = makeList(this, "cb_codetype", kSymbologies, 0);
    cb_codetype->setMinimumWidth(170);
    row->addWidget(cb_codetype);
    cb_gs1 = makeCheck(this, "cb_gs1", "GS1 数据", false, "内容是带括号应用标识符的 GS1 数据，生成前逐项检查");
    row->addWidget(cb_gs1);
    cb_gs1_text = makeCheck(this, "cb_gs1_text", "显示 GS1 文本", false, "把带括号的 GS1 数据放进备注");
    row->addWidget(cb_gs1_text);
    cb_noborder = makeCheck(this, "cb_noborder", "不留白边", false);
    row->addWidget(cb_noborder);
    row->addSpacing(12);
    btn_create = makeButton(this, "btn_create", "单个预览");
    // setDefault takes effect in a QDialog, where Enter presses this button.
    btn_create->setDefault(true);
    row->addWidget(btn_create);
    btn_savepic = makeButton(this, "btn_savepic", "保存图片");
    row->addWidget(btn_savepic);
    // Index 1 makes PNG the starting picture format.
    cb_pic_type = makeList(this, "cb_pic_type", {"JPG", "PNG"}, 1);
    row->addWidget(cb_pic_type);
    row->addSpacing(12);
    btn_print_v = makeButton(this, "btn_print_v", "单个打印");
    row->addWidget(btn_print_v);
    // 44 pixels wide, with at most four typed characters.
    edt_copys = makeEdit(this, "edt_copys", "1", 44, 4);
    row->addWidget(edt_copys);
    row->addWidget(makeLabel(this, "Label_copies", "份"));
    btn_pnt_cancel = makeButton(this, "btn_pnt_cancel", "取消打印", "取消正在进行的打印");
    row->addWidget(btn_pnt_cancel);
    // Created and named but hidden and never added to the row.
    btn_print = makeButton(this, "btn_print", "单个打印 hide");
    btn_print->hide();
    row->addStretch(1);
}

}  // namespace tervona::app
