#include "forms/untAbout.h"

namespace vantrel::forms {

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
