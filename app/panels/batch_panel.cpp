/*
 * Builds the batch group box as six rows of controls stacked on a body widget, each control made
 * through the control factory with its objectName. The serial row's controls are gathered in
 * serialControls_ and every source row's controls in fileControls_, so cb_autoaddClick can enable
 * one set and disable the other when the serial tick changes. sourceChanged enables the preview
 * button from the serial tick, the existence of the workbook or text file named on the labels, or
 * a chosen database; cb_autoaddClick and chooseDatabase both end by calling it. The constructor
 * must build all rows before wiring the number fields and calling cb_autoaddClick, since those
 * read the member pointers the rows set.
 */
#include "app/panels/batch_panel.h"

#include "app/number_field.h"
#include "app/panels/control_factory.h"
#include "batch/source_rule.h"
#include "batch/verify/print_grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervona::app {

namespace {

QLabel* makeBlueLabel(QWidget* parent, const char* name, const QString& caption) {
    QLabel* label = makeLabel(parent, name, caption);
    // Blue while usable; greyed like the rest when the serial source is on.
    QPalette colours = label->palette();
    // Only the Active and Inactive groups get the blue; the Disabled group keeps the style's grey,
    // which is what shows once fileControls_ is disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::WindowText, QColor(0, 0, 255));
    }
    label->setPalette(colours);
    return label;
}

// A file name label that takes the free width of its row but never widens it.
QLabel* makeFileLabel(QWidget* parent, const char* name, const QString& caption) {
    QLabel* label = makeLabel(parent, name, caption);
    label->setMinimumWidth(120);
    // An Ignored horizontal policy keeps the text length out of the row's size hint, so the layout
    // hands the label whatever width is left, down to 120 pixels, and a long path is cut.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// Takes the font by value, so the caller's font stays untouched and only the returned copy carries
// the new weight.
QFont withWeight(QFont font, QFont::Weight weight) {
    font.setWeight(weight);
    return font;
}

}  // namespace

BatchPanel::BatchPanel(QWidget* parent) : QGroupBox("批量生成，二维码图片格式同上", parent) {
    setObjectName("gb_alot");
    setFont(withWeight(font(), QFont::Bold));
    // The blinking colours the box's own background.
    setAutoFillBackground(true);

    // Only the caption is bold: the controls sit on a body with the normal weight.
    auto* body = new QWidget(this);
    body->setFont(withWeight(font(), QFont::Normal));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 2, 6, 4);
    outer->addWidget(body);
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // The call order is the top-to-bottom order on screen; each row sets the member pointers that
    // the wiring below uses.
    addSerialRow(body, rows);
    addWorkbookRow(body, rows);
    addTextRows(body, rows);
    addDatabaseRow(body, rows);
    addCheckRow(body, rows);
    addRunRow(body, rows);

    // The toggled signal and the direct call at the end share one handler, so the enabled state is
    // right both at start and after each tick.
    connect(cb_autoadd, &QCheckBox::toggled, this, &BatchPanel::cb_autoaddClick);
    emptyUnlessDigits(edt_qty);
    emptyUnlessDigits(edt_notebits);
    emptyUnlessDigits(edt_from);
    // edt_from goes back to 1 and edt_notebits to 10 when left empty, while edt_qty may stay
    // empty.
    refillWhenLeftEmpty(edt_from, "1");
    refillWhenLeftEmpty(edt_notebits, "10");
    // cb_autoadd starts unticked and no toggle has fired yet, so this call disables the serial
    // controls, enables the source rows and sets the preview button once.
    cb_autoaddClick();
}

// Example: ticked, every control in serialControls_ is enabled and every one in fileControls_,
// buttons and blue notes included, is disabled; sourceChanged then enables preview because the
// tick alone suffices.
void BatchPanel::cb_autoaddClick() {
    const bool serial = cb_autoadd->isChecked();
    for (QWidget* control : serialControls_) control->setEnabled(serial);
    for (QWidget* control : fileControls_) control->setEnabled(!serial);
    sourceChanged();
}

// The tick is tested first, so a ticked serial source enables preview with no file at all;
// otherwise a label must name a file that batch::sourceFileExists accepts, or a database must be
// held. The label captions themselves are what gets checked, placeholder captions included.
void BatchPanel::sourceChanged() {
    btn_preview_data->setEnabled(cb_autoadd->isChecked() || batch::sourceFileExists(lb_xfile->text()) ||
                                 batch::sourceFileExists(lb_tfile->text()) || database_.has_value());
}

// database_ is stored first because sourceChanged reads it. With a database both file labels are
// emptied (lb_tfile_t is left as it is); with nullopt the files stay and the caption returns to
// "数据库".
void BatchPanel::chooseDatabase(const std::optional<batch::database::DatabaseSettings>& chosen) {
    database_ = chosen;
    lb_database->setText(chosen ? batch::database::databaseAddress(*chosen) : QStringLiteral("数据库"));
    if (chosen) {
        lb_xfile->clear();
        lb_tfile->clear();
    }
    sourceChanged();
}

void BatchPanel::addSerialRow(QWidget* body, QVBoxLayout* rows) {
    auto* row = new QHBoxLayout;
    cb_autoadd = makeCheck(body, "cb_autoadd", "自动递增", false);
    cb_autoadd->setFont(withWeight(cb_autoadd->font(), QFont::Bold));
    row->addWidget(cb_autoadd);
    row->addSpacing(12);
    QLabel* startLabel = makeLabel(body, "Label_start", "起始：");
    edt_start = makeEdit(body, "edt_start", "ABC0000000000001", 200);
    lb_long = makeLabel(body, "lb_long", "0");
    lb_long->setMinimumWidth(24);
    QLabel* qtyLabel = makeLabel(body, "Label_qty", "数量");
    // The operator can type at most five characters, so a typed quantity tops out at 99999.
    edt_qty = makeEdit(body, "edt_qty", "100", 60, 5);
    edt_qty->setAlignment(Qt::AlignCenter);
    cb_autonote = makeCheck(body, "cb_autonote", "备注", false, "号码作为底注");
    edt_notebits = makeEdit(body, "edt_notebits", "10", 40);
    edt_notebits->setToolTip("备注取每个码的最后几位");
    QLabel* bitsLabel = makeLabel(body, "Label_bits", "位");
    // This list fixes which controls follow the serial tick; cb_autoadd is not in it, so it stays
    // usable to switch back.
    serialControls_ = {startLabel, edt_start, lb_long,      qtyLabel,
                       edt_qty,    cb_autonote, edt_notebits, bitsLabel};
    for (QWidget* control : serialControls_) row->addWidget(control);
    row->addStretch(1);
    rows->addLayout(row);
}

void BatchPanel::addWorkbookRow(QWidget* body, QVBoxLayout* rows) {
    btn_exampleExc = makeButton(body, "btn_exampleExc", "打开模板");
    btn_ex = makeButton(body, "btn_ex", "选择 Excel");
    lb_xfile = makeFileLabel(body, "lb_xfile", "Excel 文件名");
    cb_OfficeExcel = makeCheck(body, "cb_OfficeExcel", "微软 Office Excel", true,
                               "微软Excel 或 金山WPS表格，选择后请重启软件");
    QLabel* note = makeBlueLabel(body, "lb_excel", "第1列为二维码内容，第2列为二维码图片名（不能重复）");
    // Five controls with the default nameColumn 2 put lb_xfile, the third, in the stretching
    // column.
    addSourceRow(rows, {btn_exampleExc, btn_ex, lb_xfile, cb_OfficeExcel, note});
}

void BatchPanel::addTextRows(QWidget* body, QVBoxLayout* rows) {
    btn_exampleTxt = makeButton(body, "btn_exampleTxt", "打开模板");
    btn_txt = makeButton(body, "btn_txt", "选择Txt文件");
    lb_tfile = makeFileLabel(body, "lb_tfile", "Txt 文件名");
    QLabel* textNote = makeBlueLabel(body, "lb_txt", "Txt文件，每行生成一个二维码，图片名从 1 开始自动编号");
    // Again nameColumn 2, which here is lb_tfile.
    addSourceRow(rows, {btn_exampleTxt, btn_txt, lb_tfile, textNote});

    const QString notesHint = "条码标题 txt 文件，配合源码 txt 文件，生成条码的标题部分";
    btn_open_txt_t = makeButton(body, "btn_open_txt_t", "Txt备注模板", notesHint);
    btn_txt_t = makeButton(body, "btn_txt_t", "Txt 备注导入", notesHint);
    lb_tfile_t = makeFileLabel(body, "lb_tfile_t", "标题 Txt 文件名");
    QLabel* notesNote = makeBlueLabel(body, "lb_note", "Txt 备注，和Txt文件的相应行对应，生成备注");
    cb_name_code = makeCheck(body, "cb_name_code", "备注作为图片名", true,
                             "备注作为二维码图片名，不再从1自动递增图片名");
    // lb_tfile_t is third, so the default nameColumn 2 stretches it.
    addSourceRow(rows, {btn_open_txt_t, btn_txt_t, lb_tfile_t, notesNote, cb_name_code});
}

void BatchPanel::addDatabaseRow(QWidget* body, QVBoxLayout* rows) {
    btn_database = makeButton(body, "btn_database", "选择数据库", "从公司的数据库（ERP、MES）直接读取，每行生成一个二维码");
    lb_database = makeFileLabel(body, "lb_database", "数据库");
    QLabel* note = makeBlueLabel(body, "lb_dbnote", "查询的第1列为二维码内容，第2列为图片名，第3列为备注");
    // nameColumn 1 because this row has no template button, which makes lb_database the second
    // control.
    addSourceRow(rows, {btn_database, lb_database, note}, 1);
}

// A source's row: template button, chooser, the chosen file's name (at
// `nameColumn`) taking the free width, then its explanations. The serial
// source switches them off.
void BatchPanel::addSourceRow(QVBoxLayout* rows, const QList<QWidget*>& controls, int nameColumn) {
    auto* row = new QHBoxLayout;
    // Only the control at nameColumn gets stretch 1; the rest keep their natural size, so the name
    // label absorbs the spare width.
    for (int i = 0; i < controls.size(); ++i) row->addWidget(controls[i], i == nameColumn ? 1 : 0);
    rows->addLayout(row);
    // Appending grows fileControls_ row by row, so cb_autoaddClick switches every source row
    // together.
    fileControls_ << controls;
}

// What a run does beside making labels: read each back, list them, pass over
// contents made before, and where a stopped run goes on.
void BatchPanel::addCheckRow(QWidget* body, QVBoxLayout* rows) {
    auto* row = new QHBoxLayout;
    cb_verify = makeCheck(body, "cb_verify", "扫描校验", false, "输出前逐个识读校验");
    cb_norepeat = makeCheck(body, "cb_norepeat", "防止重复", false, "生成前查找已生成过的内容");
    cb_report = makeCheck(body, "cb_report", "生成清单", false);
    edt_from = makeEdit(body, "edt_from", "1", 60, 5);
    edt_from->setAlignment(Qt::AlignCenter);
    // The starting grade is picked by its position in this A to D list.
    cb_min_grade = makeList(body, "cb_min_grade", {"A", "B", "C", "D"}, verify::kDefaultMinimumGradePosition);
    cb_min_grade->setToolTip(QStringLiteral("校验时打印质量低于这个等级的标签不输出"));
    // Parented to the body but never added to the row, and hidden, so it takes no space on screen.
    edt_from_source = new QLineEdit(body);
    edt_from_source->setObjectName("edt_from_source");
    edt_from_source->hide();
    row->addWidget(cb_verify);
    row->addWidget(makeLabel(body, "Label_min_grade", "最低等级"));
    row->addWidget(cb_min_grade);
    row->addWidget(cb_norepeat);
    row->addWidget(cb_report);
    row->addSpacing(12);
    row->addWidget(makeLabel(body, "Label_from", "从第"));
    row->addWidget(edt_from);
    row->addWidget(makeLabel(body, "Label_from_end", "个开始"));
    row->addStretch(1);
    rows->addLayout(row);
}

void BatchPanel::addRunRow(QWidget* body, QVBoxLayout* rows) {
    auto* row = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(body);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setValue(0);
    // The bar's own percentage text is off; lb_progress shows the counts instead, starting as "000
    // / 000".
    ProgressBar1->setTextVisible(false);
    lb_progress = makeLabel(body, "lb_progress", "000 / 000");
    btn_preview_data = makeButton(body, "btn_preview_data", "预览数据");
    btn_start_v = makeButton(body, "btn_start_v", "批量生成图片");
    btn_batch_print = makeButton(body, "btn_batch_print", "批量打印");
    btn_cancel = makeButton(body, "btn_cancel", "取消");
    // Built and named like the others but hidden and never added to the row.
    btn_start = makeButton(body, "btn_start", "批量生成hide");
    btn_start->hide();
    // Only the progress bar stretches, so the buttons keep their natural widths at the right.
    row->addWidget(ProgressBar1, 1);
    row->addWidget(lb_progress);
    row->addSpacing(12);
    row->addWidget(btn_preview_data);
    row->addWidget(btn_start_v);
    row->addWidget(btn_batch_print);
    row->addWidget(btn_cancel);
    rows->addLayout(row);
}

}  // namespace tervona::app
