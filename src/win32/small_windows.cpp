#include "win32/small_windows.h"

#include <commctrl.h>

#include "forms/layout.h"
#include "platform/run_at_startup.h"

namespace vantrel::win32 {

// ---- Open with defaults -------------------------------------------------------------------

namespace {

// The keys down as this thread's messages have told them so far.
std::set<WPARAM> KeysDown() {
    std::set<WPARAM> down;
    BYTE keys[256] = {};
    if (GetKeyboardState(keys) == FALSE)
        return down;
    for (int key = 0; key < 256; ++key) {
        if ((keys[key] & 0x80) != 0)
            down.insert(static_cast<WPARAM>(key));
    }
    return down;
}

}  // namespace

OpenWithWindow::OpenWithWindow(const AssociationReader& associations,
                               forms::MessageBoxService& boxes, forms::FileDialogService& files)
    : associations_(associations),
      dialogs_(boxes, files, [this](const std::function<void()>& dialog) {
          const std::set<WPARAM> before = KeysDown();
          dialog();
          NoteDialogKeys(before);
      }) {}

OpenWithWindow::~OpenWithWindow() {
    if (form_)
        RemoveWindowSubclass(Control("EdtExt"), ExtKeys, 0);
}

void OpenWithWindow::Create(HWND owner) {
    FormWindow::Create(forms::OpenWithLayout(), owner);
    HWND list = Control("LstOpenWith");
    // The extension of a row can be edited in place.
    SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LVS_EDITLABELS);
    window_ = std::make_unique<Win32Window>(Handle());
    list_ = std::make_unique<Win32ReportList>(list, 2);
    adapters_ = MakeAdapters(Layout(), [this](std::string_view name) { return Control(name); });
    form_ = std::make_unique<forms::TfrmOpenWith>(
        forms::OpenWithControls{*window_, *list_, adapters_.Get<forms::TextField>("EdtExt"),
                                adapters_.Get<forms::TextField>("EdtDef")},
        forms::OpenWithServices{associations_, dialogs_, dialogs_, {}});
    list_->onEdited = [this](int row, const std::string& text) {
        return form_->LstOpenWithEdited(row, text);
    };
    SetWindowSubclass(Control("EdtExt"), ExtKeys, 0, reinterpret_cast<DWORD_PTR>(this));
}

void OpenWithWindow::NoteDialogKeys(const std::set<WPARAM>& downBefore) {
    // The key that closed the dialog (Escape, Return) went down in it and is down still; its
    // release comes to the control that has the keyboard again, often the extension field. A
    // key held down since before the dialog opened stays the field's.
    for (WPARAM key : KeysDown()) {
        if (downBefore.count(key) == 0)
            dialogKeys_.insert(key);
    }
}

LRESULT CALLBACK OpenWithWindow::ExtKeys(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<OpenWithWindow*>(data);
    // A key that goes down here is the field's, also one that was down as a dialog closed.
    if (message == WM_KEYDOWN)
        self->dialogKeys_.erase(wParam);
    const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
    // Every key release while the field has the keyboard, also the Tab that brought it there,
    // but not the release of a key that closed a dialog: that key was the dialog's.
    if (message == WM_KEYUP && self->dialogKeys_.erase(wParam) == 0)
        self->form_->EdtExtKeyUp();
    return result;
}

void OpenWithWindow::Command(int id, int code, HWND control) {
    RunCommand(*form_, forms::OpenWithEvents(), id, code, control);
}

bool OpenWithWindow::Notify(const NMHDR* header, LRESULT& result) {
    return list_ && list_->Notify(header, result);
}

void OpenWithWindow::Close() {
    form_->BtnOkClick();
}

// ---- Options ------------------------------------------------------------------------------

void OptionsWindow::Create(HWND owner) {
    FormWindow::Create(forms::OptionsLayout(), owner);
    window_ = std::make_unique<Win32Window>(Handle());
    adapters_ = MakeAdapters(Layout(), [this](std::string_view name) { return Control(name); });
    form_ = std::make_unique<forms::TfrmOp>(*window_, adapters_.Get<forms::CheckButton>("ChkStart"),
                                            adapters_.Get<forms::CheckButton>("ChkMissed"),
                                            adapters_.Get<forms::NumberBox>("UpMissed"), entry_,
                                            recent_, missed_);
}

void OptionsWindow::Command(int id, int code, HWND control) {
    // The number box tells of its first number while the window is being made; typed, pasted
    // or stepped by the arrows, its number is a change.
    if (form_ != nullptr)
        RunCommand(*form_, forms::OptionsEvents(), id, code, control);
}

bool RunKeyEntry::RunAtStartup(int mode) {
    return vantrel::RunAtStartup(mode);
}

// ---- About --------------------------------------------------------------------------------

void AboutWindow::Create(HWND owner) {
    FormWindow::Create(forms::AboutLayout(), owner);
    window_ = std::make_unique<Win32Window>(Handle());
    label2_ = std::make_unique<Win32Label>(Control("Label2"), DialogFont(Dpi()), DialogFont(Dpi()));
    lblDev_ = std::make_unique<Win32Label>(Control("LblDev"), DialogFont(Dpi()), LinkFont(Dpi()));
    form_ = std::make_unique<forms::TfrmAbout>(*window_, *label2_, *lblDev_, opener_, page_,
                                               VANTREL_VERSION);
    lblDev_->onMouseMove = [this] { form_->LblDevMouseMove(); };
    lblDev_->onClick = [this] { form_->LblDevClick(); };
}

void AboutWindow::Command(int id, int code, HWND) {
    if (code == BN_CLICKED && id == IdOf("Button1"))
        form_->Button1Click();
}

bool AboutWindow::Message(UINT message, WPARAM, LPARAM, LRESULT&) {
    // Only the window's own surface: the controls take their moves themselves.
    if (message == WM_MOUSEMOVE)
        form_->FormMouseMove();
    return false;
}

void AboutWindow::Close() {
    form_->Button1Click();
}

void AboutWindow::DpiChanged() {
    label2_->SetFonts(DialogFont(Dpi()), DialogFont(Dpi()));
    lblDev_->SetFonts(DialogFont(Dpi()), LinkFont(Dpi()));
}

}  // namespace vantrel::win32
