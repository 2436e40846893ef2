/*
 * Serves the alarm rows to a Qt view straight from the container it refers to, so the container
 * must outlive the model. Changes come the other way, as watcher calls that are passed on as the
 * matching model signals. The calls for a reset, an insertion and a removal come in pairs, and the
 * rows must change between the two, since a view may read them at either end.
 */
#include "qt/alarm_list_model.h"

#include "forms/layout.h"
#include "qt/cells.h"

namespace vantrel {

AlarmListModel::AlarmListModel(const AlarmRows& rows, QObject* parent)
    : QAbstractTableModel(parent), rows_(rows) {}

// A valid parent is a cell, and the cells of a flat table have no rows below them.
int AlarmListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.RowCount());
}

int AlarmListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant AlarmListModel::data(const QModelIndex& index, int role) const {
    // An index made before rows were removed can still name a row past the new end.
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.RowCount())
        return {};
    const std::string& cell =
        AlarmCell(rows_.RowAt(static_cast<std::size_t>(index.row())), index.column());
    if (role == Qt::DisplayRole)
        return Shown(cell);
    if (role == kBytesRole)
        return ToBytes(cell);
    return {};
}

// Row headers go to the base class, which numbers the rows from 1.
QVariant AlarmListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // The captions of the list's columns in the window's table.
    const std::span<const forms::ColumnLayout> columns =
        forms::FindControl(forms::MainLayout(), "LstAlarm")->columns;
    if (section < 0 || section >= static_cast<int>(columns.size()))
        return {};
    return TableText(columns[static_cast<std::size_t>(section)].caption);
}

Qt::ItemFlags AlarmListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void AlarmListModel::RowsAboutToBeReplaced() {
    beginResetModel();
}

void AlarmListModel::RowsReplaced() {
    endResetModel();
}

// First and last are the same row because rows come one at a time; an index equal to the row count
// appends.
void AlarmListModel::RowAboutToBeInserted(std::size_t index) {
    beginInsertRows({}, static_cast<int>(index), static_cast<int>(index));
}

void AlarmListModel::RowInserted() {
    endInsertRows();
}

void AlarmListModel::RowAboutToBeRemoved(std::size_t index) {
    beginRemoveRows({}, static_cast<int>(index), static_cast<int>(index));
}

void AlarmListModel::RowRemoved() {
    endRemoveRows();
}

void AlarmListModel::RowChanged(std::size_t index) {
    const int row = static_cast<int>(index);
    // Both corners are inclusive, so columns 0 to 3 of the row are redrawn.
    emit dataChanged(this->index(row, 0), this->index(row, kColumns - 1));
}

}  // namespace vantrel
