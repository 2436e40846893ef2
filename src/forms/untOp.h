// The Options window: start at log-on and the emptying of the recent-files list.
#pragma once

#include "forms/controls.h"
#include "forms/services.h"

namespace vantrel::forms {

class TfrmOp {
  public:
    TfrmOp(Window& window, CheckButton& chkStart, LogOnEntry& entry, RecentList& recent)
        : window_(window), ChkStart(chkStart), entry_(entry), recent_(recent) {}

    // Tools, Options: a hidden window runs its show handler and appears; a shown one only comes
    // to the front. The window coming back with the main window from the tray asks nothing.
    void ShowFromMenu();

    // Handlers, by the names the window's controls know them by.
    void FormShow();
    void ChkStartClick();
    void Button1Click();

  private:
    Window& window_;
    CheckButton& ChkStart;
    LogOnEntry& entry_;
    RecentList& recent_;
};

}  // namespace vantrel::forms
