// The alarm list as the window shows it: a table over the one vector of rows that the check
// reads, so nothing is copied per row and only the rows on screen are ever decoded for display.
#pragma once

#include <QAbstractTableModel>

#include "core/alarm_check.h"

namespace vantrel {

class AlarmListModel final : public QAbstractTableModel, public AlarmRows::Watcher {
    Q_OBJECT
  public:
    static constexpr int kColumns = 4;  // the schedule, the time, the file, the application

    // The model shows rows, whose watcher tells it of every change.
    explicit AlarmListModel(const AlarmRows& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The display role shows a cell's bytes decoded; the bytes role gives them as stored.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void RowsAboutToBeReplaced() override;
    void RowsReplaced() override;
    void RowAboutToBeInserted(std::size_t index) override;
    void RowInserted() override;
    void RowAboutToBeRemoved(std::size_t index) override;
    void RowRemoved() override;
    void RowChanged(std::size_t index) override;

  private:
    const AlarmRows& rows_;
};

}  // namespace vantrel
