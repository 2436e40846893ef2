#include "qt/tray.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStyleHints>
#include <QSystemTrayIcon>
#include <chrono>
#include <cstdio>
#include <utility>

#include "qt/pictures.h"
#include "qt/status_area_watch.h"

namespace vantrel {

MainShell::MainShell(QMainWindow* main, Desktop desktop)
    : QObject(main),
      main_(main),
      desktop_(std::move(desktop)),
      popTray_(new QMenu(main)),
      statusAreaWatch_(new StatusAreaWatch(this)) {
    popTray_->setObjectName("PopTray");
    popTray_->addAction("Hide\\Show")->setObjectName("HideShow1");
    popTray_->addSeparator()->setObjectName("N1");
    popTray_->addAction("Exit")->setObjectName("Exit1");
    statusAreaWatch_->setObjectName("StatusAreaWatch");
}

bool MainShell::HostPresent() const {
    return desktop_.statusAreaAvailable ? desktop_.statusAreaAvailable()
                                        : statusAreaWatch_->HostPresent();
}

void MainShell::MakeTrayIcon() {
    trayIcon_ = new QSystemTrayIcon(VantrelIcon(), main_);
    trayIcon_->setObjectName("TrayIcon");
    trayIcon_->setContextMenu(popTray_);
    trayIcon_->setToolTip(tip_);
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
}

forms::TrayKind MainShell::Kind() const {
    if (desktop_.trayKind)
        return desktop_.trayKind();
    // The toolkit embeds its icon through a window of its own; a StatusNotifierItem has none.
    // Asked of the icon in use, not of the bus: a watcher may be there while the icon sits in
    // a tray that embeds it.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->inherits("QSystemTrayIconSys"))
            return forms::TrayKind::Embedded;
    }
    return forms::TrayKind::Notifier;
}

void MainShell::Activated(int reason) {
    forms::TrayActivation activation;
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            activation = forms::TrayActivation::Click;
            break;
        case QSystemTrayIcon::DoubleClick:
            activation = forms::TrayActivation::DoubleClick;
            break;
        default:
            return;
    }
    const std::chrono::milliseconds interval(
        QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (form_ != nullptr &&
        gesture_.Toggles(Kind(), activation, std::chrono::steady_clock::now(), interval)) {
        form_->Toggle();
    }
}

void MainShell::Connect(forms::TfrmMain& form) {
    form_ = &form;
    const QList<QAction*> items = popTray_->actions();
    connect(items.at(0), &QAction::triggered, this, [&form] { form.HideShow1Click(); });
    connect(items.at(2), &QAction::triggered, this, [&form] { form.Exit1Click(); });
    // Queued: the toolkit's own tray tracking handles the event that told of the change first.
    connect(
        statusAreaWatch_, &StatusAreaWatch::changed, this,
        [this, &form] {
            // A host came where there was none: the icon is made now, and the form adds it.
            if (iconWanted_ && trayIcon_ == nullptr && HostPresent())
                MakeTrayIcon();
            form.WatchStatusArea();
        },
        Qt::QueuedConnection);
}

bool MainShell::StatusAreaAvailable() const {
    if (desktop_.statusAreaAvailable)
        return desktop_.statusAreaAvailable();
    // Until the icon is made no host has been there, and the toolkit must not be asked: its
    // first answer holds for the whole run.
    return trayIcon_ != nullptr && QSystemTrayIcon::isSystemTrayAvailable();
}

void MainShell::ShowTrayIcon() {
    iconWanted_ = true;
    if (trayIcon_ == nullptr && HostPresent())
        MakeTrayIcon();
    if (trayIcon_ != nullptr)
        trayIcon_->show();
}

void MainShell::RemoveTrayIcon() {
    iconWanted_ = false;
    if (trayIcon_ != nullptr)
        trayIcon_->hide();
}

void MainShell::SetTrayTip(const std::string& tip) {
    // The tip's texts are joined by a line feed and a carriage return; shown, that is one line
    // break, not a break and a blank at the start of the next line.
    tip_ = QString::fromUtf8(tip.data(), static_cast<qsizetype>(tip.size())).replace("\n\r", "\n");
    if (trayIcon_ != nullptr)
        trayIcon_->setToolTip(tip_);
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
    const bool wasShown = main_->isVisible();
    if (main_->isMinimized()) {
        main_->showNormal();
    } else {
        main_->show();
    }
    // A Wayland compositor does not let a program raise its own window: sway only marks it, and
    // one the user put away (sway's scratchpad, where a window goes that cannot be minimised)
    // stays there. Mapped anew, the window comes where the user is.
    if (wasShown && !main_->isActiveWindow() && QGuiApplication::platformName() == "wayland") {
        main_->hide();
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
