// Builds the controls of a window's layout table with the controls of common controls 6 in the
// windows' font, at the table's places and sizes scaled by the window's DPI.
//
// The controls inside group boxes and panels have those for their parent, which forwards their
// notifications to its own parent, so the window gets them all.
#pragma once

#include <windows.h>

#include <vector>

#include "forms/layout.h"
#include "forms/wiring.h"

namespace vantrel::win32 {

// The first control's ID; the others follow in the table's order.
inline constexpr int kFirstControlId = 1000;

// Registers the class of the panels that hold controls, once the common controls are there.
void RegisterPanelClass(HINSTANCE instance);

// Every control of the table on the window at that DPI, in the table's order: with its caption,
// start state, font and pictures, the visible ones shown, in the tab order of each parent.
std::vector<HWND> BuildControls(HWND window, const forms::WindowLayout& layout, UINT dpi);

// The controls' places, sizes, fonts and pictures at that DPI, from the table; before is the DPI
// they had (the same when they are new): a list's columns and a label's widening are scaled
// from what they are at that DPI.
void FitControls(const forms::WindowLayout& layout, const std::vector<HWND>& controls, UINT dpi,
                 UINT before);

// Return on a focused push button presses it, as Space does (the dialog keys alone send the
// window IDOK, since these windows have no default button): true when the message was that.
bool PressFocusedButton(const MSG& message);

// Whether a control's command (the code of its WM_COMMAND) is that event of a control of that
// kind: a click, an edit's or a number box's change, a choice in a combo box's list.
bool CommandIs(forms::ControlEvent event, forms::ControlKind kind, int code);

}  // namespace vantrel::win32
