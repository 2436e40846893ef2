// The Options window: start at log-on, the start of missed alarms, and the emptying of the
// recent-files list. The rules are
// the forms' window; this one builds the widgets and carries their events there.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>

#include "forms/services.h"
#include "forms/wiring.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace vantrel {

namespace forms {
class TfrmOp;
}
class QtWindow;

class TfrmOp : public QWidget {
    Q_OBJECT
  public:
    // runAtStartup is RunAtStartup(mode) for this user and this program unless a test hands in
    // its own.
    TfrmOp(forms::RecentList& recent, forms::MissedAlarmsOption& missed,
           std::function<bool(int mode)> runAtStartup = {}, QWidget* parent = nullptr);
    ~TfrmOp() override;

    // Tools, Options: a hidden window runs its show handler and appears; a shown one only comes
    // to the front. The window coming back with the main window from the tray is shown plainly
    // and asks nothing.
    void ShowFromMenu();

  private:
    // Controls, by their names.
    QCheckBox* ChkStart;
    QCheckBox* ChkMissed;
    QSpinBox* UpMissed;
    QPushButton* Button1;

    class Entry;
    void WidenForTheTitleBar();

    std::unique_ptr<Entry> entry_;
    std::unique_ptr<QtWindow> window_;
    forms::Adapters adapters_;
    std::unique_ptr<forms::TfrmOp> form_;
};

}  // namespace vantrel
