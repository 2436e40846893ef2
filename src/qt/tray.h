// The program's shell on the desktop: the tray icon with its menu and tip, and the hiding and
// showing of the program's windows with the main window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "forms/untMain.h"

class QMainWindow;
class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace vantrel {

class StatusAreaWatch;

class MainShell final : public QObject, public forms::ProgramShell {
    Q_OBJECT
  public:
    struct Desktop {
        // Whether a status area (a tray) is there to hide to.
        std::function<bool()> statusAreaAvailable;
        // Whether the status area is a StatusNotifierItem host, where one click activates.
        std::function<bool()> statusNotifierHost;
    };

    MainShell(QMainWindow* main, Desktop desktop);

    // The windows that go to the tray with the main window and come back with it.
    void SetOtherWindows(QList<QWidget*> windows) { others_ = std::move(windows); }
    // Where the icon's double-click, the menu's items and the notices of the status area go.
    void Connect(forms::TfrmMain& form);

    QSystemTrayIcon* TrayIcon() const { return trayIcon_; }
    QMenu* PopTray() const { return popTray_; }

    bool StatusAreaAvailable() const override;
    void ShowTrayIcon() override;
    void RemoveTrayIcon() override;
    void SetTrayTip(const std::string& tip) override;
    bool MainVisible() const override;
    bool MainMinimised() const override;
    void MinimiseMain() override;
    void HideProgram() override;
    void ShowProgram() override;
    void BringBackHidden() override;
    void Post(std::function<void()> action) override;
    void Quit(int code) override;
    void Log(const std::string& line) override;

  signals:
    void quitRequested(int code);

  private:
    QMainWindow* main_;
    Desktop desktop_;
    QSystemTrayIcon* trayIcon_;
    QMenu* popTray_;
    StatusAreaWatch* statusAreaWatch_;
    QList<QWidget*> others_;
    // The other windows and open boxes that went to the tray with the main window.
    QList<QPointer<QWidget>> hiddenWith_;
};

}  // namespace vantrel
