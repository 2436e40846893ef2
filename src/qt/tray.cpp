#include "qt/tray.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <cstdio>
#include <utility>

#include "qt/pictures.h"
#include "qt/status_area_watch.h"

namespace vantrel {

MainShell::MainShell(QMainWindow* main, Desktop desktop)
    : QObject(main),
      main_(main),
      desktop_(std::move(desktop)),
      trayIcon_(new QSystemTrayIcon(VantrelIcon(), main)),
      popTray_(new QMenu(main)),
      statusAreaWatch_(new StatusAreaWatch(this)) {
    trayIcon_->setObjectName("TrayIcon");
    popTray_->setObjectName("PopTray");
    popTray_->addAction("Hide\\Show")->setObjectName("HideShow1");
    popTray_->addSeparator()->setObjectName("N1");
    popTray_->addAction("Exit")->setObjectName("Exit1");
    trayIcon_->setContextMenu(popTray_);
    statusAreaWatch_->setObjectName("StatusAreaWatch");
}

void MainShell::Connect(forms::TfrmMain& form) {
    const QList<QAction*> items = popTray_->actions();
    connect(items.at(0), &QAction::triggered, this, [&form] { form.HideShow1Click(); });
    connect(items.at(2), &QAction::triggered, this, [&form] { form.Exit1Click(); });
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this, &form](QSystemTrayIcon::ActivationReason reason) {
                // A double-click toggles everywhere; a single activation only where the status
                // area is a StatusNotifierItem host, whose click is its activation.
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (reason == QSystemTrayIcon::Trigger && desktop_.statusNotifierHost &&
                     desktop_.statusNotifierHost())) {
                    form.Toggle();
                }
            });
    // Queued: the toolkit's own tray tracking handles the event that told of the change first.
    connect(
        statusAreaWatch_, &StatusAreaWatch::changed, this, [&form] { form.WatchStatusArea(); },
        Qt::QueuedConnection);
}

bool MainShell::StatusAreaAvailable() const {
    return !desktop_.statusAreaAvailable || desktop_.statusAreaAvailable();
}

void MainShell::ShowTrayIcon() {
    trayIcon_->show();
}

void MainShell::RemoveTrayIcon() {
    trayIcon_->hide();
}

void MainShell::SetTrayTip(const std::string& tip) {
    // The tip's texts are joined by a line feed and a carriage return; shown, that is one line
    // break, not a break and a blank at the start of the next line.
    trayIcon_->setToolTip(
        QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())).replace("\n\r", "\n"));
}

bool MainShell::MainVisible() const {
    return main_->isVisible();
}

bool MainShell::MainMinimised() const {
    return main_->isMinimized();
}

void MainShell::MinimiseMain() {
    main_->showMinimized();
}

void MainShell::HideProgram() {
    // The open message boxes come back after the windows that own them.
    QList<QWidget*> along = others_;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(top) != nullptr)
            along.append(top);
    }
    for (QWidget* window : along) {
        if (window != nullptr && window->isVisible() && !hiddenWith_.contains(window)) {
            hiddenWith_.append(window);
            window->hide();
        }
    }
    main_->hide();
}

void MainShell::ShowProgram() {
    if (main_->isMinimized()) {
        main_->showNormal();
    } else {
        main_->show();
    }
    BringBackHidden();
    main_->raise();
    main_->activateWindow();
}

void MainShell::BringBackHidden() {
    for (const QPointer<QWidget>& window : std::exchange(hiddenWith_, {})) {
        if (window)
            window->show();
    }
}

void MainShell::Post(std::function<void()> action) {
    QMetaObject::invokeMethod(this, std::move(action), Qt::QueuedConnection);
}

void MainShell::Quit(int code) {
    emit quitRequested(code);
}

void MainShell::Log(const std::string& line) {
    std::fprintf(stderr, "vantrel: %s\n", line.c_str());
}

}  // namespace vantrel
