// The Open-with defaults window: the table of per-extension default applications.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "core/lists.h"

class QTreeWidget;

namespace vantrel {

class TfrmOpenWith : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmOpenWith(QWidget* parent = nullptr);

    // The table as the rows show it, bytes as they were given.
    std::vector<DefaultsRow> DefaultsTable() const;
    void LoadDefaultsTable(const std::vector<DefaultsRow>& rows);
    void AppendDefaultsRow(const DefaultsRow& row);

    QTreeWidget* LstOpenWith;
};

}  // namespace vantrel
