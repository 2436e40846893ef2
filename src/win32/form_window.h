// A window of the forms built from its layout table (form_builder.h), in the windows' font at
// its DPI (fit_font.h), and again when the system moves it to a monitor of another DPI.
//
// A FormWindow gets every notification of its controls, also of controls inside group boxes and
// panels, and hides instead of closing.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <span>
#include <string_view>
#include <vector>

#include "forms/layout.h"
#include "forms/wiring.h"
#include "win32/fit_font.h"
#include "win32/form_builder.h"

namespace vantrel::win32 {

// Registers the window classes once: the forms' windows and the panels that hold controls.
void RegisterClasses(HINSTANCE instance);

// The radio button that an arrow key (VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT) moves to from the
// button at index from of the table: the nearest button of the same group that lies in the
// arrow's direction, one on the same row or column before one on a slant; -1 at the group's edge
// or for a control that is no radio button. Places are the table's, within the window.
int RadioNeighbour(const forms::WindowLayout& layout, std::size_t from, UINT key);

// A box or dialog asked from that window has closed: the keyboard goes back to the window. The
// box gives it back itself on Windows; under X a window manager may offer it to another window
// of the program as the box goes away, and in that moment the other windows decline such offers
// (FormWindow::Handle, WM_MOUSEACTIVATE).
void ReturnKeyboardTo(HWND window);

class FormWindow {
  public:
    FormWindow() = default;
    virtual ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Creates the hidden window with the layout's caption, frame and client size (a menu adds
    // its bar above the client area), and every control of the table.
    void Create(const forms::WindowLayout& layout, HWND owner, HMENU menu = nullptr);

    HWND Handle() const { return window_; }
    UINT Dpi() const { return dpi_; }
    const forms::WindowLayout& Layout() const { return *layout_; }
    // The control of that name (nullptr for none) and its ID.
    HWND Control(std::string_view name) const;
    static int IdOf(const forms::WindowLayout& layout, std::string_view name);
    int IdOf(std::string_view name) const { return IdOf(*layout_, name); }

    // Centred on the screen's work area.
    void Centre();

    // Chooses a radio button and clears the others of its group; clicking the chosen button
    // keeps it chosen.
    void ChooseRadio(int id);

  protected:
    // Runs the handler that the window's table of events gives this command of a control: true
    // when one ran.
    template <class Form>
    bool RunCommand(Form& form, std::span<const forms::EventHandler<Form>> events, int id, int code,
                    HWND control) const {
        for (const forms::EventHandler<Form>& e : events) {
            if (IdOf(e.control) != id || !CommandIs(e.event, KindOf(e.control), code))
                continue;
            if (e.event == forms::ControlEvent::Select) {
                e.Run(form, static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0)));
            } else {
                e.Run(form);
            }
            return true;
        }
        return false;
    }
    // Runs the handler of a spinner's step (UDN_DELTAPOS) that the table gives: true when one
    // ran, with the result that refuses the step when the handler does.
    template <class Form>
    bool RunStep(Form& form, std::span<const forms::EventHandler<Form>> events,
                 const forms::Adapters& adapters, const NMHDR* header, LRESULT& result) const {
        if (header->code != UDN_DELTAPOS)
            return false;
        for (const forms::EventHandler<Form>& e : events) {
            if (e.event != forms::ControlEvent::Changing ||
                static_cast<UINT_PTR>(IdOf(e.control)) != header->idFrom)
                continue;
            const auto& step = *reinterpret_cast<const NMUPDOWN*>(header);
            const StepDirection direction =
                step.iDelta > 0 ? StepDirection::Up : StepDirection::Down;
            // The handler may have set the position itself.
            const bool allowed = e.Run(form, adapters.Get<forms::Spinner>(e.control),
                                       step.iPos + step.iDelta, direction);
            result = allowed ? FALSE : TRUE;
            return true;
        }
        return false;
    }
    forms::ControlKind KindOf(std::string_view name) const;

    // A click or change of a control (WM_COMMAND), a notification (WM_NOTIFY): true when handled.
    virtual void Command(int id, int code, HWND control) = 0;
    virtual bool Notify(const NMHDR* header, LRESULT& result);
    // Every other message; the default handling when it returns false.
    virtual bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The close box: hides the window.
    virtual void Close();
    // Escape, which the dialog keys send as IDCANCEL: closes the window as its close box does.
    virtual void Escape() { Close(); }
    // After the controls took the fonts and sizes of another DPI: for what a window keeps of its
    // own (fonts handed to adapters).
    virtual void DpiChanged() {}

  public:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);

  private:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Every control's place, size, font and pictures at the window's DPI (FitControls).
    void FitControls(UINT before);
    void FitClientArea();
    void SetIcons();

    const forms::WindowLayout* layout_ = nullptr;
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    HICON icons_[2] = {};         // the small and the big one at the window's DPI
    std::vector<HWND> controls_;  // in the table's order
    HWND lastFocus_ = nullptr;
};

}  // namespace vantrel::win32
