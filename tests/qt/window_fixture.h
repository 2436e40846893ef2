// Fakes at the platform interfaces for the window tests: the shared clock and launcher,
// scripted message boxes and file dialog, and one association.
#pragma once

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/association.h"
#include "core/file_choice.h"
#include "platform/message_boxes.h"
#include "support/fake_clock.h"
#include "support/recording_launcher.h"

namespace vantrel::testing {

struct Box {
    QWidget* owner;
    std::string text, caption;
    MessageIcon icon;
    MessageButtons buttons;
};

struct ScriptedBoxes : MessageBoxes {
    std::vector<Box> shown;
    std::deque<MessageAnswer> answers;
    std::function<void()> whileOpen;  // runs while the next box is open
    // Like a real modal box, an open box handles the events that wait in the queue.
    bool handlesEventsWhileOpen = false;
    int depth = 0;    // boxes open at this moment
    int deepest = 0;  // the most boxes ever open at once
    MessageAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                       MessageIcon icon, MessageButtons buttons) override {
        shown.push_back({owner, text, caption, icon, buttons});
        deepest = std::max(deepest, ++depth);
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        if (handlesEventsWhileOpen)
            QCoreApplication::processEvents();
        --depth;
        if (buttons == MessageButtons::Ok)
            return MessageAnswer::Ok;
        if (answers.empty())
            return MessageAnswer::No;
        MessageAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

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

struct BrowseCall {
    QWidget* owner;
    std::string title, folder;
    std::vector<FileFilter> filter;
};

struct ScriptedBrowse {
    std::string answer;
    std::vector<BrowseCall> calls;
    std::function<void()> whileOpen;  // runs while the next dialog is open
    std::string operator()(QWidget* owner, const std::string& title, const std::string& folder,
                           const std::vector<FileFilter>& filter) {
        calls.push_back({owner, title, folder, filter});
        if (whileOpen)
            std::exchange(whileOpen, nullptr)();
        return answer;
    }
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

// The next control that the Tab key reaches from this one.
inline QWidget* NextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace vantrel::testing
