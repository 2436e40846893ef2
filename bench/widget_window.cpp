// A second yardstick for the program's resident memory: a Qt 6 window with the kinds of
// controls the main window has (a menu bar, a report list with its header, an editable combo
// box, text fields, radio buttons, a check box, a group box, buttons, a date field, a status
// bar with panels) and a tray icon, but no store, no data and no rules. What the program needs
// beyond this is its own.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTreeView>
#include <QVBoxLayout>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Controls");
    window.resize(433, 395);
    QMenu* file = window.menuBar()->addMenu("&File");
    file->addAction("E&xit");
    window.menuBar()->addMenu("&Help")->addAction("&About");

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    auto* model = new QStandardItemModel(3, 4, central);
    model->setHorizontalHeaderLabels({"Schedule", "Time", "File", "Open with"});
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            model->setItem(row, col, new QStandardItem(QString("cell %1").arg(row * 4 + col)));
        }
    }
    auto* list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setModel(model);
    column->addWidget(list);
    auto* group = new QGroupBox("Schedule");
    auto* inGroup = new QVBoxLayout(group);
    inGroup->addWidget(new QRadioButton("Daily"));
    inGroup->addWidget(new QRadioButton("Days"));
    inGroup->addWidget(new QDateEdit);
    column->addWidget(group);
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItem("/home/u/Music/alarm.mp3");
    column->addWidget(new QLabel("File to open:"));
    column->addWidget(combo);
    column->addWidget(new QLineEdit("12"));
    column->addWidget(new QCheckBox("Start with the session"));
    column->addWidget(new QPushButton("Add"));
    window.setCentralWidget(central);
    window.statusBar()->addWidget(new QLabel("Alarms: 3"));
    window.statusBar()->addWidget(new QLabel("Alarms due today: 1"));

    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(4, 4, 24, 24, Qt::darkBlue);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.show();
    window.show();
    return app.exec();
}
