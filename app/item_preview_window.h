#pragma once

#include <QDialog>
#include <functional>

#include "app/item_table_model.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tervona::app {

// "预览数据": the items a run would make, read from the run's own source,
// with a tick per item, "全选", "全不选" and the range field "打印范围".
// Clicking a row previews that item; OK keeps the ticks for the next run.
class ItemPreviewWindow : public QDialog {
    Q_OBJECT
public:
    using PreviewItem = std::function<void(const batch::BatchItem&)>;

    // `source` is open with `count` items and outlives the window.
    ItemPreviewWindow(batch::BatchSource& source, int count, PreviewItem previewItem, QWidget* parent = nullptr);

    ItemTableModel& model() { return *model_; }
    QTableView* table;
    QPushButton* btn_all;
    QPushButton* btn_none;
    QLineEdit* edt_range;
    QLabel* lb_range;   // why a range was refused, or the ranges cut at the last item
    QLabel* lb_chosen;  // "已选 N / M 项"
    QPushButton* btn_ok;

    // Ticks the rows of the range field; false when it was refused.
    bool applyRange();

private:
    void showChosen();

    ItemTableModel* model_;
};

}  // namespace tervona::app
