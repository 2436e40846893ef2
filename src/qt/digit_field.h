// A field that holds the digits '0' to '9' whatever way the user's text reaches it: typed,
// pasted from the clipboard or the middle-button selection, dropped, or brought back by undo.
#pragma once

#include <QValidator>

class QKeyEvent;
class QLineEdit;

namespace vantrel {

// Takes every other character out of the user's text and lets the rest in. The text that code
// wrote with SetFieldBytes (Edit of a stored row) stays as it is while the field shows it, so a
// damaged time is shown as stored.
class DigitsOnly final : public QValidator {
    Q_OBJECT
  public:
    explicit DigitsOnly(QLineEdit* field);
    State validate(QString& input, int& pos) const override;

  private:
    QLineEdit* field_;
};

// Gives the field its filter; pasting and dropping stay open to the user, filtered the same way.
void KeepDigitsOnly(QLineEdit* field);

// Whether a key typed into a digit field is let through: every digit, and every key that types
// no character (Tab, Shift+Tab, the arrows, Home, End, Delete, Backspace, Ctrl+V ...).
bool DigitFieldTakesKey(const QKeyEvent& key);

}  // namespace vantrel
