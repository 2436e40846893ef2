// The About window: the program's name, version and maker; the maker's line opens the maker's
// web page and looks like a link while the pointer is on it.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/services.h"

namespace vantrel::forms {

class TfrmAbout {
  public:
    // developerPage: the maker's web page, a build setting. version: the build's version, which
    // Label2 shows after its caption.
    TfrmAbout(Window& window, Label& label2, Label& lblDev, AddressOpener& opener,
              std::string developerPage, const std::string& version);

    // About from the main menu: shows the window, or brings the shown one to the front.
    void ShowFromMenu();

    // Handlers, by the names the window's controls know them by.
    void Button1Click();
    void LblDevClick();
    void LblDevMouseMove();
    // Only a move over the window's bare surface gives the line its plain look back; a move from
    // the line onto another control keeps the link look.
    void FormMouseMove();

  private:
    Window& window_;
    Label& LblDev;
    AddressOpener& opener_;
    std::string page_;
};

}  // namespace vantrel::forms
