#include "forms/controls.h"

#include <limits>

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

std::optional<int> FieldNumber(std::string_view text) {
    constexpr int kLargest = std::numeric_limits<int>::max();
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        const int digit = c - '0';
        number = number > (kLargest - digit) / 10 ? kLargest : number * 10 + digit;
    }
    return number;
}

}  // namespace vantrel::forms
