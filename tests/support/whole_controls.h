// Whether every control of a window built from its layout table shows whole, as a person sees
// it at the screen's scale: inside the room its holder leaves it and inside the window.
#pragma once

#include <QStringList>

#include "forms/layout.h"

class QWidget;

namespace vantrel::testing {

// The controls of the table that are not whole on window, hidden ones included (they show as
// they stand), as "name: why". A group box's room is the plain inside of its frame as the style
// draws the box at the window's scale: no frame line, shading or title under a control. A
// panel's room is inside its frame, any other holder's its whole area.
QStringList ControlsNotWhole(QWidget* window, const forms::WindowLayout& layout);

}  // namespace vantrel::testing
