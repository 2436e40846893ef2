#include "forms/controls.h"

namespace vantrel::forms {

int RadioGroup::Chosen() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->Checked())
            return static_cast<int>(i);
    }
    return -1;
}

void RadioGroup::Choose(int place) {
    // The chosen one first: a toolkit that keeps its group refuses to clear its only chosen
    // button, and clears the partners itself.
    buttons_.at(static_cast<std::size_t>(place))->SetChecked(true);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (static_cast<int>(i) != place)
            buttons_[i]->SetChecked(false);
    }
}

}  // namespace vantrel::forms
