// The application's general error report: an error that ends a handler is shown after that
// handler has finished, never from inside it (so never from inside a running alarm check), and
// never as a box inside another box's event loop: reports wait their turn, in the order made.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "forms/services.h"

namespace vantrel::forms {

inline constexpr const char* kAppTitle = "Vantrel";

// The report is the windows' message-box service: every box of the windows goes through it, so
// that reports know when one is open; the reports made while it was open follow it.
class ErrorReport final : public MessageBoxService {
  public:
    // post asks the front end to call ShowReports from its event loop once the running handler
    // has returned; it is asked at most once until that call comes.
    ErrorReport(MessageBoxService& boxes, std::function<void()> post);

    // The window that owns the report's boxes (the main window once it exists).
    void SetOwner(Window* owner) { owner_ = owner; }

    void ReportError(std::string message);

    // Shows the waiting reports, one box each, unless a box is open. anotherBoxOpen tells whether
    // a box or dialog that did not go through Show is open (another window's); then the reports
    // wait and the result is true: the front end calls again a little later.
    bool ShowReports(bool anotherBoxOpen);

    BoxAnswer Show(Window* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                   BoxButtons buttons) override;

    bool Waiting() const { return !pending_.empty(); }

  private:
    void Schedule();

    MessageBoxService& boxes_;
    std::function<void()> post_;
    Window* owner_ = nullptr;
    std::deque<std::string> pending_;
    bool scheduled_ = false;
    bool showing_ = false;
    int openBoxes_ = 0;
};

}  // namespace vantrel::forms
