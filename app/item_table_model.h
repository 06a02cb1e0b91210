#pragma once

#include <QAbstractTableModel>

#include "batch/batch_source.h"
#include "batch/item_selection.h"

namespace tervona::app {

// The items of an opened source as a table: "序号" with a tick, "内容",
// "图片名", "备注", "份数". Rows are asked from the source only as the view
// shows them, so a source of 100,000 items opens at once.
class ItemTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Content, PictureName, Note, Copies, ColumnCount };

    // `source` is open with `count` items and outlives the model.
    ItemTableModel(batch::BatchSource& source, int count, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Item k as the run would read it.
    batch::BatchItem item(int k) const;
    const batch::ItemSelection& selection() const { return selection_; }
    void setAll(bool ticked);
    // Ticks exactly the items of `ranges`; returns the notes of ranges cut at the last item.
    QStringList choose(const batch::ItemRanges& ranges);

signals:
    void selectionChanged();

private:
    void ticksChanged();

    batch::BatchSource& source_;
    batch::ItemSelection selection_;
    // The row painted last: a row's five cells ask for it one after another.
    mutable int cachedRow_ = 0;
    mutable batch::BatchItem cached_;
};

}  // namespace tervona::app
