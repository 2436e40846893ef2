// The program's shell on the desktop: the tray icon with its menu and tip, and the hiding and
// showing of the program's windows with the main window.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "forms/tray_gesture.h"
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
    // The desktop as tests fake it; left empty, the shell asks the desktop itself.
    struct Desktop {
        // Whether a status area (a tray) is there to hide to; also makes the icon at once.
        std::function<bool()> statusAreaAvailable;
        // How the icon sits in the status area.
        std::function<forms::TrayKind()> trayKind;
    };

    MainShell(QMainWindow* main, Desktop desktop);

    // The windows that go to the tray with the main window and come back with it.
    void SetOtherWindows(QList<QWidget*> windows) { others_ = std::move(windows); }
    // Where the icon's activations, the menu's items and the notices of the status area go.
    void Connect(forms::TfrmMain& form);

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
    bool HostPresent() const;
    void MakeTrayIcon();
    void Activated(int reason);
    forms::TrayKind Kind() const;

    QMainWindow* main_;
    Desktop desktop_;
    forms::TfrmMain* form_ = nullptr;
    // Made only once a host is there: the toolkit settles once per run, at its first tray
    // question, whether its icons are StatusNotifierItems, and settles it for embedding when
    // no host is registered yet, which a host that starts later never sees.
    QSystemTrayIcon* trayIcon_ = nullptr;
    bool iconWanted_ = false;
    QString tip_;
    forms::TrayGesture gesture_;
    QMenu* popTray_;
    StatusAreaWatch* statusAreaWatch_;
    QList<QWidget*> others_;
    // The other windows and open boxes that went to the tray with the main window.
    QList<QPointer<QWidget>> hiddenWith_;
};

}  // namespace vantrel
