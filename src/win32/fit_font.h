// The windows' DPI and fonts. The layout tables' places and sizes are in 96-dpi units; a window
// scales them by its own DPI. The windows' font is the system's message-box font at that DPI,
// made smaller where a system's font is wider than the four windows' captions leave room for
// (as Wine's substitute fonts are), so that no caption is cut.
#pragma once

#include <windows.h>

namespace vantrel::win32 {

// The DPI of the system (the primary monitor's), and of a window's monitor where the system
// gives each monitor its own.
UINT SystemDpi();
UINT WindowDpi(HWND window);
// A length in 96-dpi units at that DPI.
int Scale(int length, UINT dpi);
// A system metric at that DPI: the system's own figure, or its figure at the system's DPI
// scaled.
int MetricAt(int index, UINT dpi);

// The windows' font at that DPI, and the same underlined for a link.
HFONT DialogFont(UINT dpi);
HFONT LinkFont(UINT dpi);

}  // namespace vantrel::win32
