// The Open-with defaults, Options and About windows: built from their layout tables, their
// controls adapted to the forms' interfaces, and every event carried to the forms' handlers.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "core/association.h"
#include "forms/untAbout.h"
#include "forms/untOp.h"
#include "forms/untOpenWith.h"
#include "forms/watched_dialogs.h"
#include "win32/controls_win32.h"
#include "win32/form_window.h"

namespace vantrel::win32 {

class OpenWithWindow final : public FormWindow {
  public:
    OpenWithWindow(const AssociationReader& associations, forms::MessageBoxService& boxes,
                   forms::FileDialogService& files);
    ~OpenWithWindow() override;
    void Create(HWND owner);
    forms::TfrmOpenWith& Form() { return *form_; }
    forms::Window& Window() { return *window_; }

  protected:
    void Command(int id, int code, HWND control) override;
    bool Notify(const NMHDR* header, LRESULT& result) override;
    void Close() override;

  private:
    static LRESULT CALLBACK ExtKeys(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    // Notes the keys held down as a dialog or box of this window has closed that were not
    // down when it opened.
    void NoteDialogKeys(const std::set<WPARAM>& downBefore);

    const AssociationReader& associations_;
    // The boxes and the file dialog as the program hands them in; the keys that close them
    // stay theirs.
    forms::WatchedDialogs dialogs_;
    // The keys that were down when a dialog or box closed: their releases belong to it.
    std::set<WPARAM> dialogKeys_;
    std::unique_ptr<Win32Window> window_;
    std::unique_ptr<Win32ReportList> list_;
    forms::Adapters adapters_;
    std::unique_ptr<forms::TfrmOpenWith> form_;
};

class OptionsWindow final : public FormWindow {
  public:
    OptionsWindow(forms::LogOnEntry& entry, forms::RecentList& recent,
                  forms::MissedAlarmsOption& missed)
        : entry_(entry), recent_(recent), missed_(missed) {}
    void Create(HWND owner);
    forms::TfrmOp& Form() { return *form_; }

  protected:
    void Command(int id, int code, HWND control) override;

  private:
    forms::LogOnEntry& entry_;
    forms::RecentList& recent_;
    forms::MissedAlarmsOption& missed_;
    std::unique_ptr<Win32Window> window_;
    forms::Adapters adapters_;
    std::unique_ptr<forms::TfrmOp> form_;
};

class AboutWindow final : public FormWindow {
  public:
    AboutWindow(forms::AddressOpener& opener, std::string developerPage)
        : opener_(opener), page_(std::move(developerPage)) {}
    void Create(HWND owner);
    forms::TfrmAbout& Form() { return *form_; }

  protected:
    void Command(int id, int code, HWND control) override;
    bool Message(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Close() override;
    void DpiChanged() override;

  private:
    forms::AddressOpener& opener_;
    std::string page_;
    std::unique_ptr<Win32Window> window_;
    std::unique_ptr<Win32Label> label2_, lblDev_;
    std::unique_ptr<forms::TfrmAbout> form_;
};

// The log-on entry of the running program: the Run key of the current user.
class RunKeyEntry final : public forms::LogOnEntry {
  public:
    bool RunAtStartup(int mode) override;
};

}  // namespace vantrel::win32
