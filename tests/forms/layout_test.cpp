// The windows' layout tables hold together: a slip in one number or name would build a window
// with a control outside its parent, a broken tab order or a radio group with no choice.
#include "forms/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace vantrel::forms;

namespace {

class LayoutTest : public ::testing::TestWithParam<const WindowLayout*> {};

bool HoldsControls(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::Panel ||
           kind == ControlKind::BorderlessPanel;
}

TEST_P(LayoutTest, NamesAreUniqueAndParentsHoldControls) {
    const WindowLayout& w = *GetParam();
    std::set<std::string_view> names;
    for (const ControlLayout& c : w.controls) {
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        if (!c.parent.empty()) {
            const ControlLayout* parent = FindControl(w, c.parent);
            ASSERT_NE(parent, nullptr) << c.name;
            EXPECT_TRUE(HoldsControls(parent->kind)) << c.name;
        }
    }
}

TEST_P(LayoutTest, EveryControlLiesWithinItsParent) {
    const WindowLayout& w = *GetParam();
    for (const ControlLayout& c : w.controls) {
        int width = w.clientWidth, height = w.clientHeight;
        if (const ControlLayout* parent = FindControl(w, c.parent)) {
            width = parent->width;
            height = parent->height;
        }
        EXPECT_GE(c.left, 0) << c.name;
        EXPECT_GE(c.top, 0) << c.name;
        EXPECT_LE(c.left + c.width, width) << c.name;
        EXPECT_LE(c.top + c.height, height) << c.name;
        // Only labels size themselves to their text.
        if (c.kind != ControlKind::Label) {
            EXPECT_TRUE(c.width > 0 && c.height > 0) << c.name;
        }
    }
}

TEST_P(LayoutTest, TabOrderRunsFromZeroWithoutGapsInEachParent) {
    const WindowLayout& w = *GetParam();
    std::map<std::string_view, std::set<int>> orders;
    std::map<std::string_view, int> stops;
    for (const ControlLayout& c : w.controls) {
        if (c.tabOrder == kNoTabStop)
            continue;
        orders[c.parent].insert(c.tabOrder);
        ++stops[c.parent];
    }
    for (const auto& [parent, order] : orders) {
        EXPECT_EQ(static_cast<int>(order.size()), stops[parent]) << "a repeated stop in " << parent;
        EXPECT_EQ(*order.begin(), 0) << parent;
        EXPECT_EQ(*order.rbegin(), stops[parent] - 1) << parent;
    }
}

TEST_P(LayoutTest, EachRadioGroupStartsWithExactlyOneChoice) {
    const WindowLayout& w = *GetParam();
    std::map<std::string, int> chosen;
    for (const ControlLayout& c : w.controls) {
        if (c.kind != ControlKind::RadioButton)
            continue;
        EXPECT_FALSE(c.group.empty()) << c.name;
        chosen[std::string(c.parent) + "/" + std::string(c.group)] += c.checked ? 1 : 0;
    }
    for (const auto& [group, count] : chosen)
        EXPECT_EQ(count, 1) << group;
}

TEST_P(LayoutTest, SpinnersStartWithinTheirRange) {
    for (const ControlLayout& c : GetParam()->controls) {
        if (c.kind != ControlKind::Spinner)
            continue;
        EXPECT_LT(c.min, c.max) << c.name;
        EXPECT_GE(c.position, c.min) << c.name;
        EXPECT_LE(c.position, c.max) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, LayoutTest,
                         ::testing::Values(&MainLayout(), &OpenWithLayout(), &OptionsLayout(),
                                           &AboutLayout()),
                         [](const auto& info) { return std::string(info.param->name); });

// The status bar sits on the bottom edge, across the window.
TEST(MainLayoutTest, StatusBarOnTheBottomEdge) {
    const WindowLayout& w = MainLayout();
    const ControlLayout* stat = FindControl(w, "Stat");
    EXPECT_EQ(stat->top + stat->height, w.clientHeight);
    EXPECT_EQ(stat->width, w.clientWidth);
}

// A label's caption has the room up to the next control on its line; a label with nothing after
// it on its line has no limit there.
TEST(LabelRoomTest, RoomReachesTheNextControlOnTheLine) {
    struct Case {
        const WindowLayout& window;
        std::string_view label;
        int room;
    };
    const Case cases[] = {
        {OpenWithLayout(), "Label1", 70},  // up to the extension field
        {OpenWithLayout(), "Label2", 38},  // up to the application field
        {MainLayout(), "LblHour", 30},     // inside its group, up to the hour field
        {MainLayout(), "LblFile", 62},     // the nearer of the file field and its button
        {AboutLayout(), "LblDev", 134},    // the picture beside several lines
        {OptionsLayout(), "LblMissed", -1},
    };
    for (const Case& c : cases) {
        const ControlLayout* label = FindControl(c.window, c.label);
        ASSERT_NE(label, nullptr) << c.label;
        EXPECT_EQ(LabelRoom(c.window, *label), c.room) << c.label;
    }
}

}  // namespace
