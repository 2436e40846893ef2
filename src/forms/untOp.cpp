#include "forms/untOp.h"

namespace vantrel::forms {

namespace {
constexpr int kQuery = 0;
constexpr int kRegister = 1;
constexpr int kRemove = 2;
}  // namespace

void TfrmOp::ShowFromMenu() {
    if (!window_.Visible()) {
        FormShow();
        window_.Show();
    }
    window_.BringToFront();
}

void TfrmOp::FormShow() {
    // The entry is the setting: the box shows what the desktop holds now. A change of the box's
    // state counts like a click, so checking a box that was unchecked writes the entry again,
    // with this program's path.
    const bool exists = entry_.RunAtStartup(kQuery);
    if (ChkStart.Checked() == exists)
        return;
    ChkStart.SetChecked(exists);
    ChkStartClick();
}

void TfrmOp::ChkStartClick() {
    entry_.RunAtStartup(ChkStart.Checked() ? kRegister : kRemove);
}

void TfrmOp::Button1Click() {
    recent_.ClearRecentFiles();
}

}  // namespace vantrel::forms
