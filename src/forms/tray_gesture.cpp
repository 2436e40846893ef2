#include "forms/tray_gesture.h"

namespace vantrel::forms {

bool TrayGesture::Toggles(TrayKind kind, TrayActivation activation, Time now,
                          std::chrono::milliseconds interval) {
    if (kind == TrayKind::Embedded) {
        // An icon that came back embedded starts afresh.
        lastToggle_.reset();
        return activation == TrayActivation::DoubleClick;
    }
    // Measured from the toggle, not from the last ignored activation: a user who keeps
    // clicking steadily toggles once per interval, never once for all the clicks.
    if (lastToggle_ && now - *lastToggle_ < interval)
        return false;
    lastToggle_ = now;
    return true;
}

}  // namespace vantrel::forms
