#include "win32/small_windows.h"

#include <commctrl.h>

#include "forms/layout.h"
#include "platform/run_at_startup.h"

namespace vantrel::win32 {

// ---- Open with defaults -------------------------------------------------------------------

OpenWithWindow::OpenWithWindow(const AssociationReader& associations,
                               forms::MessageBoxService& boxes, forms::FileDialogService& files)
    : associations_(associations), boxes_(boxes), files_(files) {}

OpenWithWindow::~OpenWithWindow() {
    if (ext_)
        RemoveWindowSubclass(ext_->Handle(), ExtKeys, 0);
}

void OpenWithWindow::Create(HWND owner) {
    FormWindow::Create(forms::OpenWithLayout(), owner);
    HWND list = Control("LstOpenWith");
    // The extension of a row can be edited in place.
    SetWindowLongPtrA(list, GWL_STYLE, GetWindowLongPtrA(list, GWL_STYLE) | LVS_EDITLABELS);
    window_ = std::make_unique<Win32Window>(Handle());
    list_ = std::make_unique<Win32ReportList>(list, 2);
    ext_ = std::make_unique<Win32TextField>(Control("EdtExt"));
    def_ = std::make_unique<Win32TextField>(Control("EdtDef"));
    SetWindowSubclass(ext_->Handle(), ExtKeys, 0, reinterpret_cast<DWORD_PTR>(this));
    form_ = std::make_unique<forms::TfrmOpenWith>(
        forms::OpenWithControls{*window_, *list_, *ext_, *def_},
        forms::OpenWithServices{associations_, boxes_, files_, {}});
}

LRESULT CALLBACK OpenWithWindow::ExtKeys(HWND field, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR, DWORD_PTR data) {
    // Every key release while the field has the keyboard, also the Tab that brought it there.
    const LRESULT result = DefSubclassProc(field, message, wParam, lParam);
    if (message == WM_KEYUP)
        reinterpret_cast<OpenWithWindow*>(data)->form_->EdtExtKeyUp();
    return result;
}

void OpenWithWindow::Command(int id, int code, HWND) {
    if (code != BN_CLICKED)
        return;
    if (id == IdOf("SpdOpen"))
        form_->SpdOpenClick();
    else if (id == IdOf("BtnAdd"))
        form_->BtnAddClick();
    else if (id == IdOf("BtnDel"))
        form_->BtnDelClick();
    else if (id == IdOf("BtnOk"))
        form_->BtnOkClick();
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
    chkStart_ = std::make_unique<Win32CheckButton>(Control("ChkStart"));
    form_ = std::make_unique<forms::TfrmOp>(*window_, *chkStart_, entry_, recent_);
}

void OptionsWindow::Command(int id, int code, HWND) {
    if (code != BN_CLICKED)
        return;
    if (id == IdOf("ChkStart"))
        form_->ChkStartClick();
    else if (id == IdOf("Button1"))
        form_->Button1Click();
}

bool RunKeyEntry::RunAtStartup(int mode) {
    return vantrel::RunAtStartup(mode);
}

// ---- About --------------------------------------------------------------------------------

void AboutWindow::Create(HWND owner) {
    FormWindow::Create(forms::AboutLayout(), owner);
    window_ = std::make_unique<Win32Window>(Handle());
    lblDev_ = std::make_unique<Win32Label>(Control("LblDev"), DialogFont(), LinkFont());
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

}  // namespace vantrel::win32
    label2_ = std::make_unique<Win32Label>(Control("Label2"), DialogFont(), DialogFont());
