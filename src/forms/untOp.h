// The Options window: start at log-on, the start of missed alarms, and the emptying of the
// recent-files list.
#pragma once

#include <span>

#include "forms/controls.h"
#include "forms/services.h"
#include "forms/wiring.h"

namespace vantrel::forms {

class TfrmOp {
  public:
    TfrmOp(Window& window, CheckButton& chkStart, CheckButton& chkMissed, NumberBox& upMissed,
           LogOnEntry& entry, RecentList& recent, MissedAlarmsOption& missed)
        : window_(window),
          ChkStart(chkStart),
          ChkMissed(chkMissed),
          UpMissed(upMissed),
          entry_(entry),
          recent_(recent),
          missed_(missed) {}

    // Tools, Options: a hidden window runs its show handler and appears; a shown one only comes
    // to the front. The window coming back with the main window from the tray asks nothing.
    void ShowFromMenu();

    // Handlers, by the names the window's controls know them by.
    void FormShow();
    void ChkStartClick();
    // The box or the hours changed, by the user: the option follows them. The hours can be
    // changed only while the box is checked, and stay chosen while it is not.
    void ChkMissedClick();
    void UpMissedChange();
    // The keyboard left the hours: a field left empty shows the hours kept again.
    void UpMissedExit();
    void Button1Click();

  private:
    Window& window_;
    CheckButton& ChkStart;
    CheckButton& ChkMissed;
    NumberBox& UpMissed;
    LogOnEntry& entry_;
    RecentList& recent_;
    MissedAlarmsOption& missed_;
};

// Which event of which control of the Options window runs which handler.
std::span<const EventHandler<TfrmOp>> OptionsEvents();

}  // namespace vantrel::forms
