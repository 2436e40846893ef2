#include "forms/untOp.h"

#include <algorithm>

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
    // The option as the program keeps it, with the hours chosen for it also while it is off.
    const bool on = missed_.MissedHours() > 0;
    ChkMissed.SetChecked(on);
    UpMissed.SetNumber(missed_.ChosenMissedHours());
    UpMissed.SetEnabled(on);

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
    const bool on = ChkMissed.Checked();
    missed_.SetMissedAlarms(on, missed_.ChosenMissedHours());
    UpMissed.SetEnabled(on);
}

void TfrmOp::UpMissedChange() {
    // A field emptied on the way to another number takes nothing yet.
    const std::optional<int> typed = UpMissed.Number();
    if (!typed)
        return;
    // The field shows the hours it takes: a number beyond the range becomes its nearer end at
    // once, not only in the store.
    const int hours = std::clamp(*typed, UpMissed.Min(), UpMissed.Max());
    if (hours != *typed)
        UpMissed.SetNumber(hours);
    missed_.SetMissedAlarms(ChkMissed.Checked(), hours);
}

void TfrmOp::UpMissedExit() {
    const int kept = missed_.ChosenMissedHours();
    if (UpMissed.Number() != kept)
        UpMissed.SetNumber(kept);
}

void TfrmOp::Button1Click() {
    recent_.ClearRecentFiles();
}

std::span<const EventHandler<TfrmOp>> OptionsEvents() {
    using E = ControlEvent;
    using F = TfrmOp;
    // clang-format off
    static const EventHandler<TfrmOp> events[] = {
        {"ChkStart", E::Click, &F::ChkStartClick},
        {"ChkMissed", E::Click, &F::ChkMissedClick},
        {"UpMissed", E::Change, &F::UpMissedChange},
        {"UpMissed", E::Exit, &F::UpMissedExit},
        {"Button1", E::Click, &F::Button1Click},
    };
    // clang-format on
    return events;
}

}  // namespace vantrel::forms
