// A window's message boxes and open-file dialog, each run inside a watch of the front end's: the
// Open-with window notes the keys that close them, whose releases are theirs and not the field's
// that has the keyboard afterwards.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "forms/services.h"

namespace vantrel::forms {

class WatchedDialogs final : public MessageBoxService, public FileDialogService {
  public:
    // watch runs the dialog it is given, doing its own before and after.
    using Watch = std::function<void(const std::function<void()>& dialog)>;

    WatchedDialogs(MessageBoxService& boxes, FileDialogService& files, Watch watch)
        : boxes_(&boxes), files_(files), watch_(std::move(watch)) {}

    // The boxes go through these from now on (the general error report, once it exists).
    void SetBoxes(MessageBoxService& boxes) { boxes_ = &boxes; }

    BoxAnswer Show(Window* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                   BoxButtons buttons) override {
        BoxAnswer answer = BoxAnswer::Ok;
        watch_([&] { answer = boxes_->Show(owner, text, caption, icon, buttons); });
        return answer;
    }

    std::string BrowseForFile(Window* owner, const std::string& title,
                              const std::string& initialFolder,
                              const std::vector<FileFilter>& filter) override {
        std::string chosen;
        watch_([&] { chosen = files_.BrowseForFile(owner, title, initialFolder, filter); });
        return chosen;
    }

  private:
    MessageBoxService* boxes_;
    FileDialogService& files_;
    Watch watch_;
};

}  // namespace vantrel::forms
