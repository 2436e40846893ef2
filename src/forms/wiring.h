// How a front end wires a window to its handlers, the same way for every toolkit: it adapts each
// control of the window's layout table once and serves the adapters by their table names; the
// window takes the controls it needs from them, and a table of the window says which event of
// which control runs which handler. The front end walks that table and carries each event to
// its handler.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "core/editor.h"
#include "forms/controls.h"
#include "forms/layout.h"

namespace vantrel::forms {

// The events of the controls that run handlers.
enum class ControlEvent {
    Click,        // a button pressed, a check box's state changed by the user
    MouseUp,      // a mouse button let go over the control
    DoubleClick,  // the left button double-clicked on the control
    EditChange,   // the text of an edit field (a combo box's too) changed by the user
    Select,       // an item of a combo box's list chosen; the handler takes its index
    Changing,     // a spinner about to step; the handler takes the spinner and may refuse
    Change,       // the number of a number box changed by the user
    Exit,         // the keyboard left the control
};

// One line of a window's table of events: the control's table name, the event, the handler.
template <class Form>
struct EventHandler {
    using Plain = void (Form::*)();
    using Choice = void (Form::*)(int index);
    using Step = bool (Form::*)(Spinner& sender, int value, StepDirection direction);

    std::string_view control;
    ControlEvent event;
    std::variant<Plain, Choice, Step> handler;

    // Runs a handler that takes nothing (every event but Select and Changing).
    void Run(Form& form) const { (form.*std::get<Plain>(handler))(); }
    void Run(Form& form, int index) const { (form.*std::get<Choice>(handler))(index); }
    bool Run(Form& form, Spinner& sender, int value, StepDirection direction) const {
        return (form.*std::get<Step>(handler))(sender, value, direction);
    }
};

// A window's adapted controls by their table names; nullptr for a name it has no adapter for.
using ControlLookup = std::function<Control*(std::string_view name)>;

// The control of that name as the interface of its kind.
template <class Kind>
Kind& Find(const ControlLookup& lookup, std::string_view name) {
    auto* control = dynamic_cast<Kind*>(lookup(name));
    if (control == nullptr)
        throw std::logic_error("no control " + std::string(name) + " of the kind asked for");
    return *control;
}

// A window's adapters, owned, by their table names.
class Adapters {
  public:
    void Add(std::string_view name, std::unique_ptr<Control> adapter) {
        adapters_[std::string(name)] = std::move(adapter);
    }
    Control* Find(std::string_view name) const {
        const auto found = adapters_.find(name);
        return found == adapters_.end() ? nullptr : found->second.get();
    }
    ControlLookup Lookup() const {
        return [this](std::string_view name) { return Find(name); };
    }
    template <class Kind>
    Kind& Get(std::string_view name) const {
        return forms::Find<Kind>(Lookup(), name);
    }

  private:
    std::map<std::string, std::unique_ptr<Control>, std::less<>> adapters_;
};

// The adapters that make gives the controls of a window's table, by their names; a control it
// gives none for has none.
inline Adapters AdaptTable(
    const WindowLayout& layout,
    const std::function<std::unique_ptr<Control>(const ControlLayout& control)>& make) {
    Adapters adapters;
    for (const ControlLayout& c : layout.controls) {
        if (std::unique_ptr<Control> adapter = make(c))
            adapters.Add(c.name, std::move(adapter));
    }
    return adapters;
}

}  // namespace vantrel::forms
