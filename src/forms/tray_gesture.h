// Which activations of the tray icon show or hide the program: one gesture, one toggle, on
// every kind of status area.
#pragma once

#include <chrono>
#include <optional>

namespace vantrel::forms {

// How the icon sits in the status area.
enum class TrayKind {
    // Embedded in a tray window (XEmbed, and the Windows notification area): the toolkit tells a
    // click and a double-click apart, and the double-click is the gesture.
    Embedded,
    // A StatusNotifierItem: the host sends one activation per click and never a double-click,
    // so the first activation is the gesture and the second click of a double-click must not
    // undo it.
    Notifier,
};

enum class TrayActivation { Click, DoubleClick };

class TrayGesture {
  public:
    using Time = std::chrono::steady_clock::time_point;

    // Whether this activation toggles. now is when it came; interval is the platform's
    // double-click interval.
    bool Toggles(TrayKind kind, TrayActivation activation, Time now,
                 std::chrono::milliseconds interval);

  private:
    // The last toggle on a StatusNotifierItem; the activations that follow it within the
    // interval belong to the same gesture.
    std::optional<Time> lastToggle_;
};

}  // namespace vantrel::forms
