// The windows' modal message boxes on Qt's QMessageBox.
#pragma once

#include <string>

#include "forms/services.h"

class QWidget;

namespace vantrel {

// Gives the keyboard back to the owner's window after a box or dialog over it has closed, so
// that the user goes on where they were.
void ActivateOwner(QWidget* owner);

// Boxes owned by the owner's widget, or by none (application-modal). The texts are bytes as the
// program keeps them, shown decoded. YesNo answers Return with Yes, YesNoDefaultNo with No.
class QtMessageBoxes final : public forms::MessageBoxService {
  public:
    forms::BoxAnswer Show(forms::Window* owner, const std::string& text, const std::string& caption,
                          forms::BoxIcon icon, forms::BoxButtons buttons) override;
};

}  // namespace vantrel
