// Fakes for the windows' services: a fixed clock, a launcher that records, scripted message
// boxes and a file dialog that answers what the test says.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/untMain.h"

namespace vantrel::test {

struct FixedClock : Clock {
    LocalDateTime t{std::chrono::year{2025} / std::chrono::March / 5, 9, 0, 0};
    LocalDateTime Now() const override { return t; }
};

struct RecordingLauncher : Launcher {
    std::vector<std::string> started;
    void LaunchFile(const std::string& file, const std::string&) override {
        started.push_back(file);
    }
};

struct Box {
    QWidget* owner;
    std::string text, caption;
    MessageIcon icon;
    MessageButtons buttons;
};

// Every box answers OK (or No to a question) at once.
struct ScriptedBoxes : MessageBoxes {
    std::vector<Box> shown;
    MessageAnswer Show(QWidget* owner, const std::string& text, const std::string& caption,
                       MessageIcon icon, MessageButtons buttons) override {
        shown.push_back({owner, text, caption, icon, buttons});
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
};

struct BrowseCall {
    QWidget* owner;
    std::string title, folder;
    std::vector<FileFilter> filter;
};

struct ScriptedBrowse {
    std::string answer;
    std::vector<BrowseCall> calls;
    std::string operator()(QWidget* owner, const std::string& title, const std::string& folder,
                           const std::vector<FileFilter>& filter) {
        calls.push_back({owner, title, folder, filter});
        return answer;
    }
};

// The next control that the Tab key reaches from this one.
inline QWidget* NextTabStop(QWidget* from) {
    QWidget* next = from->nextInFocusChain();
    while (next != from && (!(next->focusPolicy() & Qt::TabFocus) || !next->isEnabled()))
        next = next->nextInFocusChain();
    return next;
}

}  // namespace vantrel::test
