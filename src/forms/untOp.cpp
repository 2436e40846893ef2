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
    // The option as the program keeps it; while it is off the hours shown stay as they were
    // (the default at the first opening).
    const int hours = missed_.MissedHours();
    if (hours > 0)
        UpMissed.SetPosition(hours);
    ChkMissed.SetChecked(hours > 0);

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

void TfrmOp::ChkMissedClick() {
    missed_.SetMissedHours(ChkMissed.Checked() ? UpMissed.Position() : 0);
}

void TfrmOp::UpMissedChange() {
    if (ChkMissed.Checked())
        missed_.SetMissedHours(UpMissed.Position());
}

void TfrmOp::Button1Click() {
    recent_.ClearRecentFiles();
}

std::span<const EventHandler<TfrmOp>> OptionsEvents() {
    using E = ControlEvent;
    using F = TfrmOp;
    static const EventHandler<TfrmOp> events[] = {
        {"ChkStart", E::Click, &F::ChkStartClick},
        {"ChkMissed", E::Click, &F::ChkMissedClick},
        {"UpMissed", E::Change, &F::UpMissedChange},
        {"Button1", E::Click, &F::Button1Click},
    };
    return events;
}

}  // namespace vantrel::forms
