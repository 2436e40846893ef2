// The Options window: start at log-on and the emptying of the recent-files list.
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QPushButton;

namespace vantrel {

class TfrmMain;

class TfrmOp : public QWidget {
    Q_OBJECT
  public:
    // runAtStartup is RunAtStartup(mode) for this user and this program unless a test hands in
    // its own.
    explicit TfrmOp(TfrmMain& main, std::function<bool(int mode)> runAtStartup = {},
                    QWidget* parent = nullptr);

    // Tools, Options: a hidden window runs its show handler and appears; a shown one only comes
    // to the front. The window coming back with the main window from the tray is shown plainly
    // and asks nothing.
    void ShowFromMenu();

    // Handlers, by the names the window's controls know them by.
    void FormShow();
    void ChkStartClick();
    void Button1Click();

    // Controls, by their names.
    QCheckBox* ChkStart;
    QPushButton* Button1;

  private:
    void WidenForTheTitleBar();

    TfrmMain& frmMain_;
    std::function<bool(int)> runAtStartup_;
};

}  // namespace vantrel
