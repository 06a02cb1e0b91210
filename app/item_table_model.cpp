/*
 * Presents an opened batch source as a checkable table model, reading items lazily and keeping the
 * ticks in an ItemSelection. Row r shows item r+1. data asks item() for that item, and item()
 * caches the last one read, so the cells of one row share a single source read. Tick changes
 * through setData, setAll or choose emit dataChanged for the number column and then
 * selectionChanged.
 */
#include "app/item_table_model.h"

namespace tervona::app {
namespace {

// One line per cell: line breaks inside a content are shown as a mark.
QString oneLine(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("⏎")).replace('\n', QStringLiteral("⏎")); }

QString noteText(const batch::NoteAction& action) {
    // Notes of any other kind show an empty cell.
    return action.kind == batch::NoteAction::Kind::Set ? oneLine(action.text) : QString();
}

}  // namespace

ItemTableModel::ItemTableModel(batch::BatchSource& source, int count, QObject* parent)
    : QAbstractTableModel(parent), source_(source), selection_(count) {}

int ItemTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : selection_.count(); }

int ItemTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

batch::BatchItem ItemTableModel::item(int k) const {
    // cachedRow_ starts at 0, and rows only ask for items from 1 up, so the first request for any
    // row reads the source.
    if (k != cachedRow_) {
        cached_ = source_.item(k);
        cachedRow_ = k;
    }
    return cached_;
}

QVariant ItemTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int k = index.row() + 1;
    if (role == Qt::CheckStateRole && index.column() == Number)
        return selection_.contains(k) ? Qt::Checked : Qt::Unchecked;
    if (role != Qt::DisplayRole) return {};
    // The number column shows k itself and needs no read from the source.
    if (index.column() == Number) return k;
    const batch::BatchItem shown = item(k);
    switch (index.column()) {
        case Content: return oneLine(shown.content);
        case PictureName: return shown.pictureName;
        case Note: return noteText(shown.noteAction);
        case Copies: return shown.copies;
        default: return {};
    }
}

bool ItemTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Number || role != Qt::CheckStateRole) return false;
    // Any check state other than Checked clears the tick.
    selection_.set(index.row() + 1, value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit selectionChanged();
    return true;
}

Qt::ItemFlags ItemTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Number) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    static const QString kTitles[ColumnCount] = {QStringLiteral("序号"), QStringLiteral("内容"), QStringLiteral("图片名"),
                                                 QStringLiteral("备注"), QStringLiteral("份数")};
    // Sections outside the five columns get an empty title.
    return section >= 0 && section < ColumnCount ? kTitles[section] : QString();
}

void ItemTableModel::setAll(bool ticked) {
    selection_.setAll(ticked);
    ticksChanged();
}

QStringList ItemTableModel::choose(const batch::ItemRanges& ranges) {
    QStringList notes;
    // The whole selection is rebuilt from the ranges over the same item count, so ticks outside
    // the ranges are cleared.
    selection_ = ranges.select(selection_.count(), &notes);
    ticksChanged();
    return notes;
}

void ItemTableModel::ticksChanged() {
    // An empty table emits no dataChanged, since row 0 would not exist; selectionChanged still
    // fires.
    if (rowCount() > 0) emit dataChanged(index(0, Number), index(rowCount() - 1, Number), {Qt::CheckStateRole});
    emit selectionChanged();
}

}  // namespace tervona::app
