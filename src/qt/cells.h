// List cells and fields keep the bytes they were given and show them decoded, so that what
// was loaded is saved back byte for byte, also bytes that are not valid UTF-8.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTreeWidgetItem>
#include <string>
#include <string_view>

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
// A text of the windows' layout tables (a name, a caption), which are UTF-8.
inline QString TableText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline void SetCell(QTreeWidgetItem* item, int column, const std::string& bytes) {
    item->setData(column, kBytesRole, ToBytes(bytes));
    item->setText(column, Shown(bytes));
}

// The bytes behind a shown text: those it was set from while it still shows them, else the
// text as typed.
inline std::string BytesOf(const QString& shown, const QByteArray& bytes) {
    if (shown == QFile::decodeName(bytes))
        return FromBytes(bytes);
    return FromBytes(QFile::encodeName(shown));
}

// The cell's bytes; a text edited in place since it was set is taken as typed.
inline std::string CellBytes(const QTreeWidgetItem* item, int column) {
    return BytesOf(item->text(column), item->data(column, kBytesRole).toByteArray());
}

// A field keeps the bytes it was given beside the text it shows; a text typed since is taken as
// typed.
inline constexpr const char* kBytesProperty = "bytes";

inline std::string FieldBytes(const QLineEdit* field) {
    return BytesOf(field->text(), field->property(kBytesProperty).toByteArray());
}

inline void SetFieldBytes(QLineEdit* field, const std::string& bytes) {
    field->setProperty(kBytesProperty, ToBytes(bytes));
    field->setText(Shown(bytes));
}

// The bytes a cell was set from, for lists that allow no editing in place.
inline std::string StoredBytes(const QTreeWidgetItem* item, int column) {
    return FromBytes(item->data(column, kBytesRole).toByteArray());
}

}  // namespace vantrel
