#include "win32/fit_font.h"

#include <map>
#include <string>
#include <string_view>

#include "forms/layout.h"

namespace vantrel::win32 {

namespace {

// The DPI functions of Windows 10 1607 and later, looked up so that the program still starts on
// a system without them.
template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

using DpiForSystem = UINT(WINAPI*)();
using DpiForWindow = UINT(WINAPI*)(HWND);
using MetricsForDpi = int(WINAPI*)(int, UINT);

// The message-box font at that DPI. The system gives it at its own DPI; only its height
// depends on the DPI.
LOGFONTA MessageFont(UINT dpi) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTA font{};
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE)
        font = metrics.lfMessageFont;
    else
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(SystemDpi()));
    return font;
}

// The room a control leaves for its caption's width at that DPI, or -1 when nothing of it must
// fit: a label has the room up to the next control on its line.
int CaptionRoom(const forms::WindowLayout& layout, const forms::ControlLayout& c, UINT dpi) {
    using K = forms::ControlKind;
    // the check mark and its gap
    const int box = MetricAt(SM_CXMENUCHECK, dpi) + Scale(4, dpi);
    switch (c.kind) {
        case K::CheckBox:
        case K::RadioButton:
            return Scale(c.width, dpi) - box;
        case K::Button:
            return Scale(c.width - 6, dpi);
        case K::GroupBox:
            return Scale(c.width - 16, dpi);
        case K::Memo:
            return Scale(c.width - 8, dpi);
        case K::Label: {
            const int room = forms::LabelRoom(layout, c);
            return room < 0 ? -1 : Scale(room, dpi);
        }
        default:
            return -1;
    }
}

// Whether every caption of the four windows fits its room at that DPI in the font.
bool CaptionsFit(HDC dc, HFONT font, UINT dpi) {
    HGDIOBJ old = SelectObject(dc, font);
    bool fit = true;
    for (const forms::WindowLayout* layout : {&forms::MainLayout(), &forms::OpenWithLayout(),
                                              &forms::OptionsLayout(), &forms::AboutLayout()}) {
        for (const forms::ControlLayout& c : layout->controls) {
            const int room = CaptionRoom(*layout, c, dpi);
            if (room < 0)
                continue;
            // Each line of a memo, the caption of the rest.
            std::string_view text = c.caption;
            while (fit) {
                const std::size_t end = text.find('\n');
                const std::string_view line = text.substr(0, end);
                SIZE size{};
                GetTextExtentPoint32A(dc, line.data(), static_cast<int>(line.size()), &size);
                fit = size.cx <= room;
                if (end == std::string_view::npos)
                    break;
                text.remove_prefix(end + 1);
            }
        }
    }
    SelectObject(dc, old);
    return fit;
}

// The message-box font at that DPI, made smaller where a system's font is wider than the
// windows' captions leave room for (as Wine's substitute fonts are), so that no caption is cut.
LOGFONTA FittedFont(UINT dpi) {
    LOGFONTA face = MessageFont(dpi);
    HDC dc = GetDC(nullptr);
    const LONG sign = face.lfHeight < 0 ? -1 : 1;
    for (LONG height = face.lfHeight * sign; height > Scale(8, dpi); --height) {
        face.lfHeight = height * sign;
        HFONT trial = CreateFontIndirectA(&face);
        const bool fit = CaptionsFit(dc, trial, dpi);
        DeleteObject(trial);
        if (fit)
            break;
    }
    ReleaseDC(nullptr, dc);
    return face;
}

}  // namespace

// A system metric at that DPI: the system's own figure, or its figure at the system's DPI
// scaled.
int MetricAt(int index, UINT dpi) {
    static const auto forDpi = User32Function<MetricsForDpi>("GetSystemMetricsForDpi");
    return forDpi != nullptr ? forDpi(index, dpi)
                             : MulDiv(GetSystemMetrics(index), static_cast<int>(dpi),
                                      static_cast<int>(SystemDpi()));
}

UINT SystemDpi() {
    static const UINT dpi = [] {
        if (const auto forSystem = User32Function<DpiForSystem>("GetDpiForSystem"))
            return forSystem();
        HDC screen = GetDC(nullptr);
        const int pixels = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        return pixels > 0 ? static_cast<UINT>(pixels) : 96U;
    }();
    return dpi;
}

UINT WindowDpi(HWND window) {
    static const auto forWindow = User32Function<DpiForWindow>("GetDpiForWindow");
    const UINT dpi = forWindow != nullptr && window != nullptr ? forWindow(window) : 0;
    return dpi > 0 ? dpi : SystemDpi();
}

int Scale(int length, UINT dpi) {
    return MulDiv(length, static_cast<int>(dpi), 96);
}

// The fonts live as long as the program: the windows at each DPI share them.
HFONT DialogFont(UINT dpi) {
    static std::map<UINT, HFONT> fonts;
    HFONT& font = fonts[dpi];
    if (font == nullptr) {
        const LOGFONTA face = FittedFont(dpi);
        font = CreateFontIndirectA(&face);
    }
    return font;
}

HFONT LinkFont(UINT dpi) {
    static std::map<UINT, HFONT> fonts;
    HFONT& font = fonts[dpi];
    if (font == nullptr) {
        LOGFONTA face{};
        GetObjectA(DialogFont(dpi), sizeof face, &face);
        face.lfUnderline = TRUE;
        font = CreateFontIndirectA(&face);
    }
    return font;
}

}  // namespace vantrel::win32
