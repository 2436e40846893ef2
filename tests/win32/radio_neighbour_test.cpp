// The arrow keys choose within a radio group as a person reads the buttons' places: the nearest
// button in the arrow's direction, one on the same row or column first, and nothing past the
// group's edge.
#include <gtest/gtest.h>

#include <cstddef>
#include <string_view>

#include "forms/layout.h"
#include "win32/form_window.h"

using vantrel::win32::RadioNeighbour;

namespace {

std::size_t IndexOf(const vantrel::forms::WindowLayout& layout, std::string_view name) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (layout.controls[i].name == name)
            return i;
    }
    ADD_FAILURE() << "no control " << name;
    return layout.controls.size();
}

// The name of the neighbour, or "" for none.
std::string_view Neighbour(std::string_view from, UINT key) {
    const vantrel::forms::WindowLayout& layout = vantrel::forms::MainLayout();
    const int next = RadioNeighbour(layout, IndexOf(layout, from), key);
    return next < 0 ? std::string_view() : layout.controls[static_cast<std::size_t>(next)].name;
}

TEST(RadioNeighbourTest, TheArrowsStayWithinTheGroupAndGoWhereTheButtonsLie) {
    // Daily and Select Day\s share the first row, Select Date\s lies under Daily; PM under AM.
    struct Case {
        std::string_view from;
        UINT key;
        std::string_view to;
    };
    const Case cases[] = {
        {"RdoDaily", VK_RIGHT, "RdoDays"},
        {"RdoDaily", VK_DOWN, "RdoDate"},
        {"RdoDaily", VK_UP, ""},
        {"RdoDaily", VK_LEFT, ""},
        {"RdoDays", VK_LEFT, "RdoDaily"},
        {"RdoDays", VK_DOWN, "RdoDate"},
        {"RdoDays", VK_UP, ""},
        {"RdoDays", VK_RIGHT, ""},
        // Daily is straight above; Select Day\s only on a slant.
        {"RdoDate", VK_UP, "RdoDaily"},
        {"RdoDate", VK_RIGHT, "RdoDays"},
        {"RdoDate", VK_DOWN, ""},
        {"RdoDate", VK_LEFT, ""},
        // AM and PM are a group of their own, though the schedule's buttons lie beside them.
        {"RdoAm", VK_DOWN, "RdoPm"},
        {"RdoPm", VK_UP, "RdoAm"},
        {"RdoAm", VK_UP, ""},
        {"RdoPm", VK_DOWN, ""},
        {"RdoAm", VK_LEFT, ""},
        {"RdoPm", VK_LEFT, ""},
        // Keys that are no arrows, and controls that are no radio buttons, choose nothing.
        {"RdoDaily", VK_TAB, ""},
        {"RdoAm", VK_SPACE, ""},
        {"ChkMon", VK_DOWN, ""},
        {"BtnAdd", VK_RIGHT, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        EXPECT_EQ(Neighbour(c.from, c.key), c.to);
    }
}

TEST(RadioNeighbourTest, AnIndexPastTheTableChoosesNothing) {
    const vantrel::forms::WindowLayout& layout = vantrel::forms::MainLayout();
    EXPECT_EQ(RadioNeighbour(layout, layout.controls.size(), VK_DOWN), -1);
}

}  // namespace
