// List cells and fields keep the bytes they were given and show them decoded, so that what
// was loaded is saved back byte for byte, also bytes that are not valid UTF-8.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTreeWidgetItem>
#include <string>

namespace vantrel {

inline constexpr int kBytesRole = Qt::UserRole + 1;

inline QByteArray ToBytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string FromBytes(const QByteArray& b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}
inline QString Shown(const std::string& s) {
    return QFile::decodeName(ToBytes(s));
}

inline void SetCell(QTreeWidgetItem* item, int column, const std::string& bytes) {
    item->setData(column, kBytesRole, ToBytes(bytes));
    item->setText(column, Shown(bytes));
}

// The cell's bytes; a text edited in place since it was set is taken as typed.
inline std::string CellBytes(const QTreeWidgetItem* item, int column) {
    QByteArray bytes = item->data(column, kBytesRole).toByteArray();
    if (item->text(column) == QFile::decodeName(bytes))
        return FromBytes(bytes);
    return FromBytes(QFile::encodeName(item->text(column)));
}

}  // namespace vantrel
