// Builds a window's widgets from its layout table, adapts them to the control interfaces and
// carries their events to the handlers of the window's table of events.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <span>

#include "forms/controls.h"
#include "forms/layout.h"
#include "forms/wiring.h"
#include "qt/cells.h"
#include "qt/form_controls.h"

namespace vantrel {

// Builds every control of the layout on window, named as the table names them, at the table's
// bounds, with its caption, start state and the tab order of each parent. Labels are only
// placed: they take the size of their text in the font the window fits. The window gets its caption
// and fixed client size.
// make may build a control of its own kind instead (nullptr: the builder's own).
using ControlMaker = std::function<QWidget*(QWidget* parent, const forms::ControlLayout& control)>;
void BuildFromLayout(QWidget* window, const forms::WindowLayout& layout,
                     const ControlMaker& make = {});

// Escape closes a small window, as it closes a dialog, once the control with the keyboard has let
// the key go by (an edit in place takes it to cancel itself).
void CloseOnEscape(QWidget* window);

// An adapter for every control of the table built on window that a handler reads or writes:
// fields, check boxes and radio buttons, list boxes, combo boxes, date pickers, spinners,
// number boxes and panels. Report lists and labels are the window's own to adapt.
forms::Adapters MakeAdapters(QWidget* window, const forms::WindowLayout& layout);

// Carries one event of a control to its handler: run for the events without arguments, choose
// for a choice of an item, step for a spinner's step (the spinner's adapter is given).
struct EventRoute {
    std::function<void()> run;
    std::function<void(int index)> choose;
    std::function<bool(forms::Spinner& sender, int value, StepDirection direction)> step;
};
void ConnectEvent(QWidget* control, forms::ControlEvent event, forms::Control* adapter,
                  EventRoute route);

// Connects every event of the window's table to its handler of form.
template <class Form>
void ConnectEvents(QWidget* window, Form& form, std::span<const forms::EventHandler<Form>> events,
                   const forms::Adapters& adapters) {
    for (const forms::EventHandler<Form>& e : events) {
        EventRoute route;
        if (e.event == forms::ControlEvent::Select) {
            route.choose = [&form, &e](int index) { e.Run(form, index); };
        } else if (e.event == forms::ControlEvent::Changing) {
            route.step = [&form, &e](forms::Spinner& sender, int value, StepDirection direction) {
                return e.Run(form, sender, value, direction);
            };
        } else {
            route.run = [&form, &e] { e.Run(form); };
        }
        ConnectEvent(window->findChild<QWidget*>(TableText(e.control)), e.event,
                     adapters.Find(e.control), std::move(route));
    }
}

}  // namespace vantrel
