#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include "qt/file_dialog.h"
#include "qt/form_controls.h"
#include "qt/message_boxes.h"

namespace vantrel {

namespace {

// Lists the files that the chosen filter stands for. The dialog's own name filter is cleared,
// since its patterns would hide names without a dot and programs without .exe.
class FileFilterProxy final : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void SetPattern(const QString& pattern) {
        allFiles_ = pattern == QLatin1String("*.*");
        programs_ = pattern == QLatin1String("*.exe");
        patterns_ = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        auto* files = static_cast<QFileSystemModel*>(sourceModel());
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        if (info.isDir() || allFiles_) {
            return true;
        }
        if (programs_) {
            return info.isExecutable();
        }
        return QDir::match(patterns_, info.fileName());
    }

  private:
    bool allFiles_ = true;
    bool programs_ = false;
    QStringList patterns_;
};

}  // namespace

std::string QtFileDialog::BrowseForFile(forms::Window* ownerWindow, const std::string& title,
                                        const std::string& initialFolder,
                                        const std::vector<FileFilter>& filter) {
    QWidget* owner = WidgetOf(ownerWindow);
    QStringList descriptions;
    QStringList patterns;
    for (const FileFilter& f : filter) {
        descriptions << QFile::decodeName(QByteArray::fromStdString(f.Description));
        patterns << QFile::decodeName(QByteArray::fromStdString(f.Pattern));
    }

    QFileDialog dialog(owner, QFile::decodeName(QByteArray::fromStdString(title)));
    // Only Qt's own dialog lets the programs filter list files by their execute permission.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A typed name is taken as it stands, also one that does not exist: the callers judge it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);

    // The dialog takes the proxy as its child.
    auto* proxy = new FileFilterProxy(&dialog);
    dialog.setProxyModel(proxy);
    auto* files = static_cast<QFileSystemModel*>(proxy->sourceModel());
    auto useFilter = [&descriptions, &patterns, proxy, files](const QString& description) {
        const qsizetype i = descriptions.indexOf(description);
        files->setNameFilters({});
        proxy->SetPattern(i >= 0 ? patterns[i] : QStringLiteral("*.*"));
    };
    if (!descriptions.isEmpty()) {
        dialog.setNameFilters(descriptions);
        dialog.selectNameFilter(descriptions.front());
    }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    useFilter(dialog.selectedNameFilter());

    if (!initialFolder.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(initialFolder)));
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    ActivateOwner(owner);
    if (!accepted) {
        return {};
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return {};
    }
    return QFile::encodeName(chosen.front()).toStdString();
}

}  // namespace vantrel
