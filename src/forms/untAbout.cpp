#include "forms/untAbout.h"

#include <utility>

namespace vantrel::forms {

namespace {
// Label2's caption, ten blanks after the colon, which the version follows.
constexpr const char* kVersionCaption = "Version:          ";
}  // namespace

TfrmAbout::TfrmAbout(Window& window, Label& label2, Label& lblDev, AddressOpener& opener,
                     std::string developerPage, const std::string& version)
    : window_(window), LblDev(lblDev), opener_(opener), page_(std::move(developerPage)) {
    // The build's version, its one source, never a number written into the window's table.
    label2.SetText(kVersionCaption + version);
}

void TfrmAbout::ShowFromMenu() {
    window_.Show();
    window_.BringToFront();
}

void TfrmAbout::Button1Click() {
    window_.Hide();
}

void TfrmAbout::LblDevClick() {
    opener_.OpenAddress(page_);
}

void TfrmAbout::LblDevMouseMove() {
    LblDev.SetLook(LabelLook::Link);
}

void TfrmAbout::FormMouseMove() {
    LblDev.SetLook(LabelLook::Plain);
}

}  // namespace vantrel::forms
