// The main window's part of the application shell: start-up steps, the tray icon, hiding and
// showing, and saving at Exit and at the end of the session.
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <cstdio>

#include "app/pictures.h"
#include "app/untAbout.h"
#include "app/untMain.h"
#include "app/untOp.h"
#include "app/untOpenWith.h"

namespace vantrel {

void TfrmMain::BuildTray() {
    setWindowIcon(VantrelIcon());
    TrayIcon = new QSystemTrayIcon(VantrelIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    PopTray = new QMenu(this);
    PopTray->setObjectName("PopTray");
    HideShow1 = PopTray->addAction("Hide\\Show");
    N1 = PopTray->addSeparator();
    Exit1 = PopTray->addAction("Exit");
    connect(HideShow1, &QAction::triggered, this, &TfrmMain::HideShow1Click);
    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    TrayIcon->setContextMenu(PopTray);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // A double-click toggles everywhere; a single activation only where the status
                // area is a StatusNotifierItem host, whose click is its activation.
                if (reason == QSystemTrayIcon::DoubleClick ||
                    (reason == QSystemTrayIcon::Trigger && services_.statusNotifierHost())) {
                    Toggle();
                }
            });
    connect(this, &TfrmMain::statusTextsChanged, this, [this] { SetTrayTip(TrayTipText()); });

    statusAreaWatch_ = new QTimer(this);
    statusAreaWatch_->setObjectName("StatusAreaWatch");
    connect(statusAreaWatch_, &QTimer::timeout, this, &TfrmMain::WatchStatusArea);
}

void TfrmMain::FormCreate(bool hiddenStart) {
    AddTrayIcon();  // before any window shows
    check_.ClearLastMinute();
    statusAreaSeen_ = services_.statusAreaAvailable();
    statusAreaWatch_->start(2000);
    if (hiddenStart) {
        // Waits in the queue: the event loop's first act hides the program.
        QMetaObject::invokeMethod(this, &TfrmMain::Toggle, Qt::QueuedConnection);
    }
}

void TfrmMain::AddTrayIcon() {
    TrayIcon->setToolTip("Vantrel");
    TrayIcon->show();
}

void TfrmMain::SetTrayTip(const QString& tip) {
    // The tip's texts are joined by a line feed and a carriage return; shown, that is one
    // line break, not a break and a blank at the start of the next line.
    TrayIcon->setToolTip(QString(tip).replace("\n\r", "\n").left(127));
}

QString TfrmMain::TrayTipText() const {
    return "Vantrel\n\r" + StatPanels[0]->text() + "\n\r" + StatPanels[1]->text();
}

void TfrmMain::LoadSettings() {
    if (services_.settings == nullptr)
        return;
    LoadResult loaded = services_.settings->Load();
    ShowLists(std::move(loaded.lists));
    for (const std::string& report : loaded.reports)
        ReportError(report);
}

bool TfrmMain::SaveSettings(bool removeIcon, std::string* error) {
    if (services_.settings != nullptr) {
        try {
            // The alarms are lent to the save, not copied: with many thousands of rows the copy
            // alone would delay the end of the session noticeably.
            StoredLists lists{{}, RecentFiles(), frmOpenWith_.DefaultsTable()};
            const SaveResult saved =
                Rows().Lend(lists.Alarms, [&] { return services_.settings->Save(lists); });
            // A save this run may not make (its load failed) was told at start-up.
            for (const std::string& report : saved.reports) {
                std::fprintf(stderr, "vantrel: %s\n", report.c_str());
            }
        } catch (const std::exception& e) {
            if (error != nullptr)
                *error = e.what();
            return false;
        }
    }
    if (removeIcon)
        TrayIcon->hide();
    return true;
}

void TfrmMain::Exit1Click() {
    std::string error;
    if (!SaveSettings(true, &error)) {
        // A store that stays read-only must not trap the user: the failure is told and the
        // user may end without saving. No keeps the program running with its lists and its
        // icon, and Exit can be chosen again.
        const MessageAnswer answer =
            Box(GeneralReportText(error) + "\n\nEnd Vantrel without saving the lists?", "Vantrel",
                MessageIcon::Error, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes)
            return;
        // The lists are lost: the end says so in its code, as after a failed save at log-off.
        TrayIcon->hide();
        emit quitRequested(1);
        return;
    }
    emit quitRequested(0);
}

void TfrmMain::EndSession(int signal) {
    std::string error;
    if (!SaveSettings(true, &error)) {
        std::fprintf(stderr, "vantrel: the lists were not saved at signal %d: %s\n", signal,
                     error.c_str());
        emit quitRequested(1);
        return;
    }
    emit quitRequested(0);
}

void TfrmMain::CommitData() {
    std::string error;
    if (!SaveSettings(false, &error)) {
        std::fprintf(stderr, "vantrel: the lists were not saved for the session: %s\n",
                     error.c_str());
    }
}

void TfrmMain::HideToTray() {
    if (!services_.statusAreaAvailable()) {
        // Nowhere to hide to: the taskbar keeps the program within reach.
        inTray_ = false;
        if (!isMinimized())
            showMinimized();
        return;
    }
    // The program's other windows go with the main window and come back with it, and so do
    // its open message boxes, after the windows that own them. A box keeps waiting for its
    // answer while it is hidden.
    QList<QWidget*> along{frmOp_, frmAbout_, &frmOpenWith_};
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
    hide();
    inTray_ = true;
}

void TfrmMain::ShowFromTray() {
    inTray_ = false;
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    BringBackHiddenWindows();
    raise();
    activateWindow();
}

void TfrmMain::BringBackHiddenWindows() {
    for (const QPointer<QWidget>& window : std::exchange(hiddenWith_, {})) {
        if (window)
            window->show();
    }
}

void TfrmMain::Toggle() {
    if (inTray_ || !isVisible() || isMinimized()) {
        ShowFromTray();
    } else {
        HideToTray();
    }
}

void TfrmMain::WatchStatusArea() {
    const bool available = services_.statusAreaAvailable();
    if (!available && inTray_) {
        // The status area went away under the hidden program: come back, minimized.
        inTray_ = false;
        showMinimized();
    } else if (available && !statusAreaSeen_) {
        // A status area appeared: the icon is added to it.
        TrayIcon->hide();
        AddTrayIcon();
        SetTrayTip(TrayTipText());
    }
    statusAreaSeen_ = available;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Closing only hides to the tray; nothing is saved.
    event->ignore();
    HideToTray();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && !inTray_ &&
        services_.statusAreaAvailable()) {
        QMetaObject::invokeMethod(this, &TfrmMain::HideToTray, Qt::QueuedConnection);
    } else if (event->type() == QEvent::WindowStateChange && !isMinimized() && isVisible() &&
               !inTray_) {
        // Back from the taskbar after the status area went away under the hidden program:
        // the windows and boxes that went with it come back too.
        BringBackHiddenWindows();
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!prefilled_) {
        prefilled_ = true;
        PrefillEditor();
    }
}

}  // namespace vantrel
