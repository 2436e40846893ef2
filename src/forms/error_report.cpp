/*
 * Queues error messages and shows them from the front end's event loop: ReportError queues and
 * posts, ShowReports empties the queue, and Show counts the open boxes, so that the last to close
 * posts for what waited.
 */
#include "forms/error_report.h"

#include <utility>

#include "core/error.h"

namespace vantrel::forms {

ErrorReport::ErrorReport(MessageBoxService& boxes, std::function<void()> post)
    : boxes_(boxes), post_(std::move(post)) {}

void ErrorReport::ReportError(std::string message) {
    pending_.push_back(std::move(message));
    Schedule();
}

void ErrorReport::Schedule() {
    if (scheduled_ || pending_.empty())
        return;
    scheduled_ = true;
    post_();
}

bool ErrorReport::ShowReports(bool anotherBoxOpen) {
    scheduled_ = false;
    if (showing_ || openBoxes_ > 0)
        return false;  // the open box's caller schedules them when it returns
    if (pending_.empty())
        return false;
    if (anotherBoxOpen)
        return true;  // a box opened now would run inside that box's event loop
    // While this is set, a report's own box posts nothing on closing; the loop tests the queue
    // again and so takes messages added meanwhile.
    showing_ = true;
    while (!pending_.empty()) {
        const std::string message = std::move(pending_.front());
        pending_.pop_front();
        Show(owner_, GeneralReportText(message), kAppTitle, BoxIcon::Error, BoxButtons::Ok);
    }
    showing_ = false;
    return false;
}

BoxAnswer ErrorReport::Show(Window* owner, const std::string& text, const std::string& caption,
                            BoxIcon icon, BoxButtons buttons) {
    // The destructor lowers the count even when the box service throws.
    struct Open {
        ErrorReport& r;
        explicit Open(ErrorReport& report) : r(report) { ++r.openBoxes_; }
        ~Open() {
            if (--r.openBoxes_ == 0 && !r.showing_)
                r.Schedule();
        }
    } open(*this);
    return boxes_.Show(owner, text, caption, icon, buttons);
}

}  // namespace vantrel::forms
