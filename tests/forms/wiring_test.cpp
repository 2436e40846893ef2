// The windows' wiring as the front ends walk it: every line of an event table names a control of
// its window's layout whose kind has that event, and the main window takes each of its controls
// from the adapter of its own name.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "forms/layout.h"
#include "forms/untMain.h"
#include "forms/untOp.h"
#include "forms/untOpenWith.h"
#include "support/fake_forms.h"

using namespace vantrel;
using namespace vantrel::forms;
using namespace vantrel::testing;

namespace {

// The events a control of each kind raises.
bool Raises(ControlKind kind, ControlEvent event) {
    using K = ControlKind;
    using E = ControlEvent;
    switch (event) {
        case E::Click:
            return kind == K::Button || kind == K::FlatButton || kind == K::CheckBox ||
                   kind == K::RadioButton;
        case E::MouseUp:
            return kind == K::RadioButton || kind == K::CheckBox;
        case E::DoubleClick:
            return kind == K::Edit || kind == K::ReadOnlyEdit;
        case E::EditChange:
            return kind == K::Edit || kind == K::ComboBox;
        case E::Select:
            return kind == K::ComboBox;
        case E::Changing:
            return kind == K::Spinner;
        case E::Change:
        case E::Exit:
            return kind == K::NumberBox;
    }
    return false;
}

template <class Form>
void ExpectFits(const WindowLayout& window, std::span<const EventHandler<Form>> events) {
    std::set<std::pair<std::string_view, ControlEvent>> seen;
    for (const EventHandler<Form>& e : events) {
        SCOPED_TRACE(std::string(window.name) + " " + std::string(e.control));
        const ControlLayout* control = FindControl(window, e.control);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(Raises(control->kind, e.event));
        EXPECT_TRUE(seen.insert({e.control, e.event}).second) << "a second handler";
        // Only a choice takes the item's index, and only a step the spinner.
        using H = EventHandler<Form>;
        EXPECT_EQ(std::holds_alternative<typename H::Choice>(e.handler),
                  e.event == ControlEvent::Select);
        EXPECT_EQ(std::holds_alternative<typename H::Step>(e.handler),
                  e.event == ControlEvent::Changing);
    }
}

using Adapters = std::map<std::string_view, std::unique_ptr<Control>>;

template <class T>
T& As(const Adapters& adapters, std::string_view name) {
    return dynamic_cast<T&>(*adapters.at(name));
}

TEST(WiringTest, EveryEventIsOneThatItsControlRaises) {
    ExpectFits(MainLayout(), MainEvents());
    ExpectFits(OpenWithLayout(), OpenWithEvents());
    ExpectFits(OptionsLayout(), OptionsEvents());
}

TEST(WiringTest, TheMainWindowTakesEachControlByItsOwnName) {
    // A fake of its kind for every control of the table, as a front end adapts them.
    Adapters adapters;
    for (const ControlLayout& c : MainLayout().controls) {
        std::unique_ptr<Control> adapter;
        switch (c.kind) {
            case ControlKind::Edit:
            case ControlKind::ReadOnlyEdit:
                adapter = std::make_unique<FakeTextField>();
                break;
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
                adapter = std::make_unique<FakeCheckButton>();
                break;
            case ControlKind::ComboBox:
                adapter = std::make_unique<FakeComboBox>();
                break;
            case ControlKind::ListBox:
                adapter = std::make_unique<FakeListBox>();
                break;
            case ControlKind::DatePicker:
                adapter = std::make_unique<FakeDatePicker>();
                break;
            case ControlKind::Spinner:
                adapter = std::make_unique<FakeSpinner>(c.min, c.max, c.position);
                break;
            case ControlKind::Panel:
                adapter = std::make_unique<FakePanel>();
                break;
            default:
                break;
        }
        if (adapter)
            adapters[c.name] = std::move(adapter);
    }
    FakeWindow window;
    FakeAlarmList list;
    FakeStatusPanels stat;
    const MainControls c = MainControlsOf(window, list, stat, [&](std::string_view name) {
        const auto found = adapters.find(name);
        return found == adapters.end() ? nullptr : found->second.get();
    });

    EXPECT_EQ(&c.window, &window);
    EXPECT_EQ(&c.LstAlarm, &list);
    EXPECT_EQ(&c.Stat, &stat);
    EXPECT_EQ(&c.EdtHour, &As<FakeTextField>(adapters, "EdtHour"));
    EXPECT_EQ(&c.UpHour, &As<FakeSpinner>(adapters, "UpHour"));
    EXPECT_EQ(&c.EdtMin, &As<FakeTextField>(adapters, "EdtMin"));
    EXPECT_EQ(&c.UpMin, &As<FakeSpinner>(adapters, "UpMin"));
    EXPECT_EQ(&c.CmbFile, &As<FakeComboBox>(adapters, "CmbFile"));
    EXPECT_EQ(&c.EdtOpen, &As<FakeTextField>(adapters, "EdtOpen"));
    EXPECT_EQ(&c.PnlDay, &As<FakePanel>(adapters, "PnlDay"));
    EXPECT_EQ(&c.PnlDate, &As<FakePanel>(adapters, "PnlDate"));
    EXPECT_EQ(&c.LstDate, &As<FakeListBox>(adapters, "LstDate"));
    EXPECT_EQ(&c.DateAdd, &As<FakeDatePicker>(adapters, "DateAdd"));
    for (std::size_t d = 0; d < c.ChkDays.size(); ++d)
        EXPECT_EQ(c.ChkDays[d], &As<FakeCheckButton>(adapters, kDayBoxes[d])) << d;
    // The radio groups in their places: code chooses each button by its place.
    const std::pair<RadioGroup, std::vector<std::string_view>> groups[] = {
        {c.Schedule, {"RdoDaily", "RdoDays", "RdoDate"}},
        {c.Meridiem, {"RdoAm", "RdoPm"}},
    };
    for (auto [group, names] : groups) {
        for (std::size_t place = 0; place < names.size(); ++place) {
            group.Choose(static_cast<int>(place));
            EXPECT_TRUE(As<FakeCheckButton>(adapters, names[place]).checked) << names[place];
        }
    }
    // A control the table does not have is refused, not taken as another.
    EXPECT_THROW(Find<TextField>([](std::string_view) { return nullptr; }, "EdtHour"),
                 std::logic_error);
}

}  // namespace
