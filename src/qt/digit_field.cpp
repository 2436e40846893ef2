#include "qt/digit_field.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "qt/cells.h"

namespace vantrel {

namespace {
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
}  // namespace

DigitsOnly::DigitsOnly(QLineEdit* field) : QValidator(field), field_(field) {}

QValidator::State DigitsOnly::validate(QString& input, int& pos) const {
    const QVariant written = field_->property(kBytesProperty);
    if (written.isValid() && input == QFile::decodeName(written.toByteArray()))
        return Acceptable;
    QString digits;
    int newPos = 0;
    for (int i = 0; i < input.size(); ++i) {
        if (!IsDigit(input[i]))
            continue;
        digits += input[i];
        if (i < pos)
            ++newPos;
    }
    input = digits;
    pos = newPos;
    return Acceptable;
}

void KeepDigitsOnly(QLineEdit* field) {
    field->setValidator(new DigitsOnly(field));
    field->setAcceptDrops(true);
    // Once the user has edited the field, what code wrote there is gone; the filter then
    // holds for every later text.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field] { field->setProperty(kBytesProperty, QVariant()); });
}

bool DigitFieldTakesKey(const QKeyEvent& key) {
    // A line edit types nothing for a key held with Ctrl (Ctrl+V pastes, Ctrl+A selects),
    // whatever text the platform gives the key, nor for a text of control characters.
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier))
        return true;
    for (QChar c : key.text()) {
        if (c.isPrint() && !IsDigit(c))
            return false;
    }
    return true;
}

}  // namespace vantrel
