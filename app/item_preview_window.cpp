/*
 * Builds the item preview dialog around an ItemTableModel and keeps its labels and OK button in
 * step with the model's ticks. When editing finishes, the range field is parsed into ItemRanges
 * and handed to the model's choose; the two select buttons call setAll. Every tick change reaches
 * showChosen through the model's selectionChanged signal, which updates the count and enables or
 * disables OK. Clicking a row passes that item to the caller's preview function.
 */
#include "app/item_preview_window.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tervona::app {

ItemPreviewWindow::ItemPreviewWindow(batch::BatchSource& source, int count, PreviewItem previewItem,
                                     QWidget* parent)
    : QDialog(parent), model_(new ItemTableModel(source, count, this)) {
    setObjectName("frmItemPreview");
    setWindowTitle(QStringLiteral("预览数据"));
    auto* rows = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    btn_all = new QPushButton(QStringLiteral("全选"), this);
    btn_none = new QPushButton(QStringLiteral("全不选"), this);
    edt_range = new QLineEdit(this);
    edt_range->setObjectName("edt_range");
    edt_range->setPlaceholderText(QStringLiteral("如 1-20,35,40-"));
    lb_chosen = new QLabel(this);
    top->addWidget(btn_all);
    top->addWidget(btn_none);
    top->addWidget(new QLabel(QStringLiteral("打印范围："), this));
    top->addWidget(edt_range, 1);
    top->addWidget(lb_chosen);
    rows->addLayout(top);

    lb_range = new QLabel(this);
    lb_range->setWordWrap(true);
    lb_range->setStyleSheet(QStringLiteral("color: #b00000"));
    rows->addWidget(lb_range);

    table = new QTableView(this);
    table->setModel(model_);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    // Every row as tall as the first: the view never measures rows it does not show.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(ItemTableModel::Content, 260);
    table->setColumnWidth(ItemTableModel::PictureName, 140);
    table->setColumnWidth(ItemTableModel::Note, 140);
    rows->addWidget(table, 1);

    rows->addWidget(new QLabel(QStringLiteral("勾选只用于下一次“批量生成图片”或“批量打印”，不会保存。"), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btn_ok = buttons->button(QDialogButtonBox::Ok);
    btn_ok->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    rows->addWidget(buttons);
    resize(760, 520);

    connect(btn_all, &QPushButton::clicked, this, [this] { model_->setAll(true); });
    connect(btn_none, &QPushButton::clicked, this, [this] { model_->setAll(false); });
    // Ranges apply when Return is pressed or the field loses focus, not on every keystroke.
    connect(edt_range, &QLineEdit::editingFinished, this, &ItemPreviewWindow::applyRange);
    connect(model_, &ItemTableModel::selectionChanged, this, &ItemPreviewWindow::showChosen);
    connect(table, &QTableView::clicked, this, [this, previewItem](const QModelIndex& index) {
        // View rows count from 0 and items from 1, so row 0 previews item 1. An empty preview
        // function makes clicks do nothing.
        if (previewItem) previewItem(model_->item(index.row() + 1));
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // This is called once directly, so the count and the OK state match the initial selection
    // before any signal arrives.
    showChosen();
}

bool ItemPreviewWindow::applyRange() {
    // A blank field leaves the ticks as they are and clears any earlier message.
    if (edt_range->text().trimmed().isEmpty()) {
        lb_range->clear();
        return true;
    }
    QString error;
    const std::optional<batch::ItemRanges> ranges = batch::ItemRanges::parse(edt_range->text(), &error);
    // A refused range leaves the ticks unchanged and shows the parser's reason.
    if (!ranges) {
        lb_range->setText(error);
        return false;
    }
    // Accepted ranges replace all ticks. The label then lists the notes of ranges cut at the last
    // item, one per line, and is empty when there are none.
    lb_range->setText(model_->choose(*ranges).join(QLatin1Char('\n')));
    return true;
}

void ItemPreviewWindow::showChosen() {
    const batch::ItemSelection& chosen = model_->selection();
    lb_chosen->setText(QStringLiteral("已选 %1 / %2 项").arg(chosen.chosen()).arg(chosen.count()));
    // A run of no item would only say so: OK keeps a choice with items.
    btn_ok->setEnabled(chosen.chosen() > 0);
}

}  // namespace tervona::app
