/*
 * Runs QtFileDialog over a temporary folder and checks what it returns, shows and lists.
 * BrowseForFile blocks until the dialog closes, so a test first hands an action to WhenDialogOpens
 * and then makes the call; a timer runs the action inside the dialog's own event loop. The action
 * types, switches filters or reads the listing, leaves what it saw in the test's locals and must
 * close the dialog itself, by Return or Escape, or the call would not come back. Comparisons
 * follow once it has returned.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "qt/file_dialog.h"
#include "qt/form_controls.h"

using namespace vantrel;

namespace {

// The dialog over the given widget, or over none.
std::string BrowseForFile(QWidget* owner, const std::string& title, const std::string& folder,
                          const std::vector<FileFilter>& filter) {
    // A null owner reaches the dialog as a null window, not as a QtWindow around nothing.
    QtWindow window(owner);
    QtFileDialog files;
    return files.BrowseForFile(owner != nullptr ? &window : nullptr, title, folder, filter);
}

// Acts on the open-file dialog as soon as it is open; BrowseForFile does not return before.
void WhenDialogOpens(std::function<void(QFileDialog*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    // The lambda copies poll and act because this function has returned by the time the timer
    // fires. What act itself refers to stays alive, as the test is still waiting inside
    // BrowseForFile.
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        // Stopped before act runs: act may wait with qWaitFor, which processes events, and a
        // running timer would then start act a second time.
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

// The text goes in whole: typed key by key, the completer's list would take the Return.
void TypeAndPressReturn(QFileDialog* dialog, const QString& text) {
    // The widget has this name in Qt's own dialog; a native one would have no such child to find.
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void PressEscape(QFileDialog* dialog) {
    QTest::keyClick(dialog, Qt::Key_Escape);
}

// The names the dialog lists in its current folder, sorted.
QStringList ListedNames(QFileDialog* dialog) {
    auto* view = dialog->findChild<QListView*>("listView");
    const QAbstractItemModel* model = view->model();
    QStringList names;
    // Rows are counted under the root index, since the model is a tree of the file system and the
    // view shows just one folder of it.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        names << model->index(row, 0, view->rootIndex()).data().toString();
    }
    // Capitals sort before small letters, so README comes ahead of a.txt; the lists in
    // switchingTheFilterListsItsFiles are compared as written and must keep this order.
    names.sort();
    return names;
}

const std::vector<FileFilter> kTextFilter = {{"Text Files(*.txt)", "*.txt"}};

// Lets a data row name its filter by a plain string; a name other than the two tested here, such
// as "text", gives kTextFilter.
const std::vector<FileFilter>& FilterNamed(const QString& name) {
    if (name == "all files") {
        return kAllFilesFilter;
    }
    if (name == "programs") {
        return kProgramsFilter;
    }
    return kTextFilter;
}

}  // namespace

class BrowseForFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        // tool and script.sh are executable without an .exe name, setup.exe has the name without
        // the permission, so a filter going by the name alone would list the wrong files.
        struct File {
            const char* name;
            bool executable;
        } files[] = {{"a.txt", false},    {"README", false},    {"tool", true},
                     {"script.sh", true}, {"setup.exe", false}, {"naïve café.txt", false}};
        for (const File& f : files) {
            QFile file(Path(f.name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x\n");
            if (f.executable) {
                file.setPermissions(file.permissions() | QFile::ExeOwner);
            }
        }
        QVERIFY(QDir(folder_.path()).mkdir("sub"));
    }

    void returnsTheTypedPath_data() {
        QTest::addColumn<QString>("initialFolder");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("a full path") << "" << Path("a.txt") << Path("a.txt");
        QTest::newRow("a name in the initial folder") << folder_.path() + "/"
                                                      << "README" << Path("README");
        QTest::newRow("a name beyond ASCII")
            << folder_.path() << "naïve café.txt" << Path("naïve café.txt");
    }
    void returnsTheTypedPath() {
        QFETCH(QString, initialFolder);
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QWidget owner;
        // Starts as null, so the comparison with owner fails if the action never ran.
        QWidget* parent = nullptr;
        WhenDialogOpens([&](QFileDialog* dialog) {
            parent = dialog->parentWidget();
            TypeAndPressReturn(dialog, typed);
        });
        const std::string result = BrowseForFile(
            &owner, "Add File", QFile::encodeName(initialFolder).toStdString(), kAllFilesFilter);
        QCOMPARE(QByteArray::fromStdString(result), QFile::encodeName(chosen));
        QCOMPARE(parent, &owner);
    }

    void cancelGivesTheEmptyText() {
        WhenDialogOpens([](QFileDialog* dialog) {
            // With a name already in the field, an empty result shows that Escape discards it.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText("README");
            PressEscape(dialog);
        });
        QCOMPARE(BrowseForFile(nullptr, "Add File", folder_.path().toStdString(), kAllFilesFilter),
                 std::string());
    }

    void showsTitleFolderAndFilterAsGiven() {
        QString title, folder;
        QStringList filters;
        WhenDialogOpens([&](QFileDialog* dialog) {
            // Copied while the dialog is open; the pointer is not to be used after BrowseForFile
            // returns.
            title = dialog->windowTitle();
            folder = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            PressEscape(dialog);
        });
        BrowseForFile(nullptr, "Default Application", Path("sub/").toStdString(), kProgramsFilter);
        QCOMPARE(title, QString("Default Application"));
        QCOMPARE(folder, Path("sub"));
        QCOMPARE(filters, QStringList{"Exe Files(*.exe)"});
    }

    void listsTheFilesOfTheFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        // Every file, also those without a dot.
        QTest::newRow("all files")
            << "all files"
            << QStringList{"README", "a.txt", "naïve café.txt", "script.sh", "setup.exe",
                           "sub",    "tool"};
        // Files the user may execute, whatever their names; a non-executable .exe is no program.
        QTest::newRow("programs") << "programs" << QStringList{"script.sh", "sub", "tool"};
        // sub does not match *.txt and is listed all the same: patterns pick files, not folders.
        QTest::newRow("a pattern") << "text" << QStringList{"a.txt", "naïve café.txt", "sub"};
    }
    void listsTheFilesOfTheFilter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        listed.sort();
        QStringList names;
        WhenDialogOpens([&](QFileDialog* dialog) {
            // The folder is read in the background; wait for the listing the filter should give,
            // then take what is there.
            static_cast<void>(
                QTest::qWaitFor([&] { return ListedNames(dialog) == listed; }, 20000));
            names = ListedNames(dialog);
            PressEscape(dialog);
        });
        BrowseForFile(nullptr, "Add File", folder_.path().toStdString(), FilterNamed(filter));
        QCOMPARE(names, listed);
    }

    void switchingTheFilterListsItsFiles() {
        const QStringList all = {"README", "a.txt", "naïve café.txt", "script.sh", "setup.exe",
                                 "sub",    "tool"};
        const QStringList programs = {"script.sh", "sub", "tool"};
        QStringList first, second;
        QString chosen;
        WhenDialogOpens([&](QFileDialog* dialog) {
            static_cast<void>(QTest::qWaitFor([&] { return ListedNames(dialog) == all; }, 20000));
            first = ListedNames(dialog);
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QTest::keyClick(types, Qt::Key_Down);
            chosen = dialog->selectedNameFilter();
            static_cast<void>(
                QTest::qWaitFor([&] { return ListedNames(dialog) == programs; }, 20000));
            second = ListedNames(dialog);
            PressEscape(dialog);
        });
        // A copy, so the shared kAllFilesFilter stays as it is; its entries come first and the
        // dialog therefore opens with them.
        std::vector<FileFilter> both = kAllFilesFilter;
        both.insert(both.end(), kProgramsFilter.begin(), kProgramsFilter.end());
        BrowseForFile(nullptr, "Add File", folder_.path().toStdString(), both);
        QCOMPARE(first, all);
        QCOMPARE(chosen, QString("Exe Files(*.exe)"));
        QCOMPARE(second, programs);
    }

  private:
    QString Path(const QString& name) const { return folder_.path() + "/" + name; }

    QTemporaryDir folder_;
};

QTEST_MAIN(BrowseForFileTest)
#include "file_dialog_test.moc"
