#include "app/untOpenWith.h"

#include <QHeaderView>
#include <QTreeWidget>

#include "app/cells.h"

namespace vantrel {

TfrmOpenWith::TfrmOpenWith(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), LstOpenWith(new QTreeWidget(this)) {
    setObjectName("frmOpenWith");
    setWindowTitle("Open with defaults");
    setFixedSize(393, 265);
    LstOpenWith->setObjectName("LstOpenWith");
    LstOpenWith->setGeometry(8, 8, 377, 150);
    LstOpenWith->setRootIsDecorated(false);
    LstOpenWith->setSelectionMode(QAbstractItemView::SingleSelection);
    LstOpenWith->setHeaderLabels({"Ext", "Default Application"});
    LstOpenWith->setColumnWidth(0, 50);
    LstOpenWith->setColumnWidth(1, 320);
}

std::vector<DefaultsRow> TfrmOpenWith::DefaultsTable() const {
    std::vector<DefaultsRow> rows;
    for (int i = 0; i < LstOpenWith->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LstOpenWith->topLevelItem(i);
        rows.push_back({CellBytes(item, 0), CellBytes(item, 1)});
    }
    return rows;
}

void TfrmOpenWith::LoadDefaultsTable(const std::vector<DefaultsRow>& rows) {
    LstOpenWith->clear();
    for (const DefaultsRow& row : rows)
        AppendDefaultsRow(row);
}

void TfrmOpenWith::AppendDefaultsRow(const DefaultsRow& row) {
    auto* item = new QTreeWidgetItem(LstOpenWith);
    SetCell(item, 0, row.Ext);
    SetCell(item, 1, row.App);
}

}  // namespace vantrel
