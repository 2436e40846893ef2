// Fakes at the platform interfaces for the window tests: the shared clock and launcher and one
// association; the scripted message boxes and file dialog are the forms' own.
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/association.h"
#include "core/file_choice.h"
#include "support/fake_clock.h"
#include "support/fake_forms.h"
#include "support/recording_launcher.h"

namespace vantrel::testing {

// One association: .txt opens with /usr/bin/editor.
struct Associations : AssociationReader {
    std::string ReadDefaultText(std::string_view key) const override {
        if (key == ".txt")
            return "textfile";
        if (key == "textfile\\shell\\open\\command")
            return "/usr/bin/editor %1";
        return "";
    }
    bool KeyExists(std::string_view key) const override { return key == "textfile\\shell\\open"; }
};

// Moves the shown window away, hides it and shows it again through show(): whether it came
// back to the middle of the screen's free area.
inline bool CentredAgainWhenShown(QWidget* window, const std::function<void()>& show) {
    show();
    const QRect free = window->screen()->availableGeometry();
    window->move(free.topLeft() + QPoint(3, 5));
    window->hide();
    show();
    return window->isVisible() && window->frameGeometry().center() == free.center();
}

// The window's control (widget, action, menu, tray icon ...) by its layout name; a missing one
// ends the test run with the name it looked for.
template <typename T>
T* Find(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("%s has no %s named %s", qPrintable(window->objectName()),
               T::staticMetaObject.className(), name);
    }
    return found;
}

// The next control that the Tab key reaches from this one.
inline QWidget* NextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace vantrel::testing
