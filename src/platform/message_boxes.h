// Modal message boxes owned by a window; tests replace them with a scripted set of answers.
#pragma once

#include <string>

class QWidget;

namespace vantrel {

enum class MessageIcon { Error, Information };
// YesNo answers Return with Yes, YesNoDefaultNo with No.
enum class MessageButtons { Ok, YesNo, YesNoDefaultNo };
enum class MessageAnswer { Ok, Yes, No };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // text and caption are bytes as the program keeps them; shown decoded.
    virtual MessageAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                               MessageIcon icon, MessageButtons buttons) = 0;
};

// Gives the keyboard back to the owner's window after a box or dialog over it has closed, so
// that the user goes on where they were.
void ActivateOwner(QWidget* owner);

class QtMessageBoxes final : public MessageBoxes {
  public:
    MessageAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                       MessageIcon icon, MessageButtons buttons) override;
};

}  // namespace vantrel
