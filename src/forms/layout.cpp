/*
 * Holds the windows' designs as constant tables and answers two questions about them: where a
 * named control's entry is, and how wide a label may grow. Each window has one flat table; nesting
 * is given by the parent's name, and left and top then count from that parent, as do the tab
 * orders, which start again at 0 inside each container. The four accessors hand out the windows,
 * and FindControl and LabelRoom work on whichever window they are given. Nothing here changes at
 * run time, so a moved or resized control means new numbers in its table and often in its window's
 * size too.
 */
#include "forms/layout.h"

#include <algorithm>

#include "core/check_record.h"
#include "core/editor.h"

namespace vantrel::forms {

namespace {

using K = ControlKind;

// ---- The main window ----------------------------------------------------------------------

constexpr ColumnLayout kAlarmColumns[] = {
    {"Date\\s", 80}, {"Time", 60}, {"File", 200}, {"Open With", 70}};
// Stat takes these entries through its columns field, the one that also gives LstAlarm its
// headings. The numbers add up to 70 + 124 + 50 = 244, within a bar 433 wide. StatusPanels
// addresses its panels by number from 0, so the order here matters to code that sets a panel's
// text.
constexpr ColumnLayout kStatusPanels[] = {{"Alarms:", 70}, {"Alarms due today:", 124}, {"", 50}};

// Used twice in Stat's entry, for its height and for its top: 395 - 19 = 376, so the bar ends
// exactly at the height that kMain gives the window. That 395 is written in both places and has to
// change in both. The editor's panels and the row of buttons end at 369, which leaves 7 above the
// bar.
constexpr int kStatusHeight = 19;

// clang-format off
constexpr ControlLayout kMainControls[] = {
    {.name = "LstAlarm", .kind = K::ReportList, .left = 8, .top = 8, .width = 417, .height = 185, .tabOrder = 1, .columns = kAlarmColumns},
    {.name = "GroupBox1", .kind = K::GroupBox, .left = 8, .top = 200, .width = 417, .height = 57, .caption = "Alarm Time and Date\\s", .tabOrder = 2},
    {.name = "GroupBox2", .kind = K::GroupBox, .left = 8, .top = 264, .width = 417, .height = 73, .caption = "File to open on Alarm", .tabOrder = 3},
    // Add has the focus when the window opens.
    {.name = "BtnAdd", .kind = K::Button, .left = 110, .top = 344, .width = 75, .height = 25, .caption = "Add", .tabOrder = 0},
    {.name = "BtnEdit", .kind = K::Button, .left = 190, .top = 344, .width = 75, .height = 25, .caption = "Edit", .tabOrder = 6},
    {.name = "BtnDel", .kind = K::Button, .left = 270, .top = 344, .width = 75, .height = 25, .caption = "Delete", .tabOrder = 5},
    {.name = "BtnReset", .kind = K::Button, .left = 350, .top = 344, .width = 75, .height = 25, .caption = "Reset", .tabOrder = 4},
    // The two panels cover the editor until their Ok hides them again.
    {.name = "PnlDate", .kind = K::Panel, .left = 8, .top = 200, .width = 417, .height = 169, .visible = false},
    {.name = "PnlDay", .kind = K::Panel, .left = 8, .top = 200, .width = 417, .height = 169, .visible = false},
    {.name = "Stat", .kind = K::StatusBar, .left = 0, .top = 395 - kStatusHeight, .width = 433, .height = kStatusHeight, .columns = kStatusPanels},

    // The schedule and the time.
    {.name = "RdoDaily", .kind = K::RadioButton, .parent = "GroupBox1", .left = 8, .top = 16, .width = 89, .height = 17, .caption = "Daily", .tabOrder = 0, .checked = true, .group = "Schedule"},
    {.name = "RdoDays", .kind = K::RadioButton, .parent = "GroupBox1", .left = 96, .top = 16, .width = 81, .height = 17, .caption = "Select Day\\s", .tabOrder = 1, .group = "Schedule"},
    {.name = "RdoDate", .kind = K::RadioButton, .parent = "GroupBox1", .left = 8, .top = 32, .width = 88, .height = 17, .caption = "Select Date\\s", .tabOrder = 7, .group = "Schedule"},
    {.name = "LblHour", .kind = K::Label, .parent = "GroupBox1", .left = 184, .top = 32, .caption = "Hour:"},
    {.name = "EdtHour", .kind = K::Edit, .parent = "GroupBox1", .left = 216, .top = 24, .width = 33, .height = 21, .tabOrder = 2},
    {.name = "UpHour", .kind = K::Spinner, .parent = "GroupBox1", .left = 249, .top = 24, .width = 17, .height = 21, .tabOrder = 5, .min = kHourMin, .max = kHourMax, .position = kHourMax},
    {.name = "LblMin", .kind = K::Label, .parent = "GroupBox1", .left = 272, .top = 32, .caption = "Minute:"},
    {.name = "EdtMin", .kind = K::Edit, .parent = "GroupBox1", .left = 312, .top = 24, .width = 33, .height = 21, .tabOrder = 3},
    {.name = "UpMin", .kind = K::Spinner, .parent = "GroupBox1", .left = 345, .top = 24, .width = 17, .height = 21, .tabOrder = 6, .min = kMinuteMin, .max = kMinuteMax, .position = kMinuteMin},
    {.name = "PnlAmPm", .kind = K::BorderlessPanel, .parent = "GroupBox1", .left = 360, .top = 16, .width = 49, .height = 33, .tabOrder = 4},
    {.name = "RdoAm", .kind = K::RadioButton, .parent = "PnlAmPm", .left = 8, .top = 0, .width = 41, .height = 17, .caption = "AM", .tabOrder = 0, .group = "AmPm"},
    {.name = "RdoPm", .kind = K::RadioButton, .parent = "PnlAmPm", .left = 8, .top = 16, .width = 41, .height = 17, .caption = "PM", .tabOrder = 1, .checked = true, .group = "AmPm"},

    // The file and its application.
    {.name = "LblFile", .kind = K::Label, .parent = "GroupBox2", .left = 8, .top = 24, .caption = "File to open:"},
    {.name = "CmbFile", .kind = K::ComboBox, .parent = "GroupBox2", .left = 72, .top = 16, .width = 313, .height = 21, .tabOrder = 1},
    {.name = "SpdOpen", .kind = K::FlatButton, .parent = "GroupBox2", .left = 384, .top = 16, .width = 21, .height = 21},
    {.name = "LblOpenWith", .kind = K::Label, .parent = "GroupBox2", .left = 8, .top = 48, .caption = "Opens with:"},
    {.name = "EdtOpen", .kind = K::ReadOnlyEdit, .parent = "GroupBox2", .left = 72, .top = 40, .width = 313, .height = 21, .tabOrder = 0},
    {.name = "SpdOpen2", .kind = K::FlatButton, .parent = "GroupBox2", .left = 384, .top = 40, .width = 21, .height = 22},

    // The day panel.
    {.name = "ChkSun", .kind = K::CheckBox, .parent = "PnlDay", .left = 128, .top = 56, .width = 81, .height = 17, .caption = "Sunday", .tabOrder = 0},
    {.name = "ChkMon", .kind = K::CheckBox, .parent = "PnlDay", .left = 128, .top = 72, .width = 81, .height = 17, .caption = "Monday", .tabOrder = 1},
    {.name = "ChkTue", .kind = K::CheckBox, .parent = "PnlDay", .left = 128, .top = 88, .width = 81, .height = 17, .caption = "Tuesday", .tabOrder = 2},
    {.name = "ChkWed", .kind = K::CheckBox, .parent = "PnlDay", .left = 128, .top = 104, .width = 80, .height = 17, .caption = "Wednesday", .tabOrder = 3},
    {.name = "ChkThu", .kind = K::CheckBox, .parent = "PnlDay", .left = 216, .top = 56, .width = 81, .height = 17, .caption = "Thursday", .tabOrder = 4},
    {.name = "ChkFri", .kind = K::CheckBox, .parent = "PnlDay", .left = 216, .top = 72, .width = 81, .height = 17, .caption = "Friday", .tabOrder = 5},
    {.name = "ChkSat", .kind = K::CheckBox, .parent = "PnlDay", .left = 216, .top = 88, .width = 81, .height = 17, .caption = "Saturday", .tabOrder = 6},
    {.name = "Bevel1", .kind = K::Separator, .parent = "PnlDay", .left = 8, .top = 128, .width = 402, .height = 2},
    {.name = "BtnOk", .kind = K::Button, .parent = "PnlDay", .left = 336, .top = 136, .width = 75, .height = 25, .caption = "Ok", .tabOrder = 7},

    // The date panel.
    {.name = "LstDate", .kind = K::ListBox, .parent = "PnlDate", .left = 56, .top = 16, .width = 153, .height = 105, .tabOrder = 0},
    {.name = "DateAdd", .kind = K::DatePicker, .parent = "PnlDate", .left = 216, .top = 16, .width = 158, .height = 21, .tabOrder = 1},
    {.name = "BtnAddDate", .kind = K::Button, .parent = "PnlDate", .left = 216, .top = 96, .width = 75, .height = 25, .caption = "Add", .tabOrder = 2},
    {.name = "BtnDelDate", .kind = K::Button, .parent = "PnlDate", .left = 296, .top = 96, .width = 75, .height = 25, .caption = "Delete", .tabOrder = 3},
    {.name = "Bevel2", .kind = K::Separator, .parent = "PnlDate", .left = 8, .top = 128, .width = 401, .height = 2},
    {.name = "BtnOk2", .kind = K::Button, .parent = "PnlDate", .left = 336, .top = 136, .width = 75, .height = 25, .caption = "Ok", .tabOrder = 4},
};
// clang-format on

// ---- The Open-with defaults window --------------------------------------------------------

constexpr ColumnLayout kDefaultsColumns[] = {{"Ext", 50}, {"Default Application", 320}};

// clang-format off
constexpr ControlLayout kOpenWithControls[] = {
    {.name = "LstOpenWith", .kind = K::ReportList, .left = 8, .top = 8, .width = 377, .height = 150, .tabOrder = 0, .columns = kDefaultsColumns},
    {.name = "Label1", .kind = K::Label, .left = 8, .top = 168, .width = 68, .height = 13, .caption = "File Extension:"},
    {.name = "EdtExt", .kind = K::Edit, .left = 80, .top = 160, .width = 41, .height = 21, .tabOrder = 1},
    {.name = "Label2", .kind = K::Label, .left = 128, .top = 168, .width = 37, .height = 13, .caption = "Default:"},
    {.name = "EdtDef", .kind = K::Edit, .left = 168, .top = 160, .width = 196, .height = 21, .tabOrder = 2},
    {.name = "SpdOpen", .kind = K::FlatButton, .left = 363, .top = 160, .width = 21, .height = 21},
    {.name = "BtnAdd", .kind = K::Button, .left = 8, .top = 192, .width = 75, .height = 25, .caption = "Add", .tabOrder = 3},
    {.name = "BtnDel", .kind = K::Button, .left = 88, .top = 192, .width = 75, .height = 25, .caption = "Delete", .tabOrder = 4},
    {.name = "Bevel1", .kind = K::Separator, .left = 8, .top = 224, .width = 377, .height = 2},
    {.name = "BtnOk", .kind = K::Button, .left = 312, .top = 232, .width = 75, .height = 25, .caption = "Ok", .tabOrder = 5},
};
// clang-format on

// ---- The Options window -------------------------------------------------------------------

// clang-format off
constexpr ControlLayout kOptionsControls[] = {
    {.name = "ChkStart", .kind = K::CheckBox, .left = 8, .top = 8, .width = 113, .height = 17, .caption = "Start with Windows", .tabOrder = 0},
    // Alarms whose minute passed while the machine slept or was off start late, up to the hours
    // below their box.
    {.name = "ChkMissed", .kind = K::CheckBox, .left = 8, .top = 32, .width = 113, .height = 17, .caption = "Start missed alarms", .tabOrder = 1},
    {.name = "UpMissed", .kind = K::NumberBox, .left = 24, .top = 52, .width = 41, .height = 21, .tabOrder = 2, .min = 1, .max = kMaxMissedHours, .position = kDefaultMissedHours},
    {.name = "LblMissed", .kind = K::Label, .left = 70, .top = 56, .caption = "hours late"},
    {.name = "Button1", .kind = K::Button, .left = 8, .top = 81, .width = 113, .height = 25, .caption = "Empty recent file list", .tabOrder = 3},
};
// clang-format on

// ---- The About window ---------------------------------------------------------------------

// clang-format off
constexpr ControlLayout kAboutControls[] = {
    {.name = "Label1", .kind = K::Label, .left = 8, .top = 8, .caption = "Application:    Vantrel"},
    {.name = "Label2", .kind = K::Label, .left = 8, .top = 24, .caption = "Version:          "},  // the build's version follows (TfrmAbout)
    {.name = "LblDev", .kind = K::Label, .left = 8, .top = 40, .caption = "Developer:     Korvath"},
    {.name = "MemAbout", .kind = K::Memo, .left = 8, .top = 56, .width = 129, .height = 81, .caption = "Just a small alarm tool,\nAllows you to open files\nusing the default \n" "application.", .tabOrder = 0},
    {.name = "Image1", .kind = K::Picture, .left = 144, .top = 8, .width = 145, .height = 145},
    {.name = "Bevel1", .kind = K::Separator, .left = 8, .top = 160, .width = 281, .height = 2},
    {.name = "Button1", .kind = K::Button, .left = 216, .top = 168, .width = 75, .height = 25, .caption = "Ok", .tabOrder = 1},
};
// clang-format on

constexpr WindowLayout kMain{"frmMain", "Vantrel", WindowFrame::Single, false,
                             433,       395,       kMainControls};
// The size follows from the controls: the list ends at 8 + 377 = 385 and the Ok button at 232 + 25
// = 257, and a margin of 8 gives 393 by 265. Both labels have a fixed width that must stay below
// the field beside them: Label1 takes 68 of the 70 that LabelRoom finds before EdtExt, and Label2
// takes 37 of 38 before EdtDef.
constexpr WindowLayout kOpenWith{"frmOpenWith", "Open with defaults", WindowFrame::Tool, true, 393,
                                 265,           kOpenWithControls};
// Button1 sets both measures: 8 + 113 + 8 = 129 across and 81 + 25 + 8 = 114 down. A row added
// below it therefore needs a greater height here. LblMissed gives no width of its own and starts
// at 70, so a longer text has 59 until the window's edge.
constexpr WindowLayout kOptions{"frmOp", "Options", WindowFrame::Tool, true,
                                129,     114,       kOptionsControls};
// Bevel1 sets the width, 8 + 281 + 8 = 297, and the Ok button the height, 168 + 25 + 8 = 201.
// Image1 reaches from 8 down to 153 and so stands beside all three labels, which leaves each of
// them 144 - 8 - 2 = 134 of room.
constexpr WindowLayout kAbout{"frmAbout", "About", WindowFrame::Tool, false,
                              297,        201,     kAboutControls};

}  // namespace

// The layouts are constants with static storage, so the reference, and pointers that FindControl
// takes from it, stay valid for the whole run. The same holds for the three accessors below.
const WindowLayout& MainLayout() {
    return kMain;
}
const WindowLayout& OpenWithLayout() {
    return kOpenWith;
}
const WindowLayout& OptionsLayout() {
    return kOptions;
}
const WindowLayout& AboutLayout() {
    return kAbout;
}

// The window is part of the question because names are unique only within one table: BtnAdd,
// SpdOpen and Bevel1 each stand in both the main and the Open-with window, at different places.
// The match is exact, unlike SameName: "btnadd" finds nothing.
const ControlLayout* FindControl(const WindowLayout& window, std::string_view name) {
    const auto found = std::find_if(window.controls.begin(), window.controls.end(),
                                    [&](const ControlLayout& c) { return c.name == name; });
    // An unknown name gives null, so a caller that is not sure of the name has to test the result.
    // Otherwise the pointer leads to the table's own entry, not to a copy.
    return found == window.controls.end() ? nullptr : &*found;
}

// Gives the distance from the label's left edge to the nearest control on its right, less a gap of
// 2. For LblHour at left 184 and top 32, EdtHour starts at 216 and covers 24 to 45, so the room is
// 216 - 184 - 2 = 30; UpHour at 249 is farther off and changes nothing.
int LabelRoom(const WindowLayout& window, const ControlLayout& label) {
    // A line is the height of a label's text: a control whose top is within it, or that reaches
    // down past the label's top, stands on the label's line.
    constexpr int kLine = 13;
    // Stays -1 when nothing stands to the right, which means no limit from a neighbour rather than
    // no room. LblMissed is such a label: the other controls of its window all start left of it.
    // Callers have to tell -1 from a width.
    int room = -1;
    // Goes through the entire table, whatever the container, and does not look at visible: a
    // hidden neighbour limits the label as much as a shown one.
    for (const ControlLayout& other : window.controls) {
        // Both comparisons are strict, so a control that merely touches the line is not on it.
        // LblFile has top 24 and its line runs to 37: CmbFile, from 16 to 37, overlaps it, while
        // EdtOpen starts at 40 and belongs to the next line.
        const bool sameLine = other.top < label.top + kLine && other.top + other.height > label.top;
        // Lefts can be compared only under the same parent, since each parent counts from its own
        // corner. Without that test LstDate, at left 56 in PnlDate, would cut LblFile's room from
        // 62 to 46. The test for room below 0 lets the first neighbour in; after it only a nearer
        // one counts.
        if (&other != &label && other.parent == label.parent && other.left > label.left &&
            sameLine && (room < 0 || other.left - label.left - 2 < room)) {
            // Keeping the smallest makes the result independent of the table's order: for LblFile,
            // CmbFile gives 72 - 8 - 2 = 62, and SpdOpen on the same line, with 374, does not
            // replace it.
            room = other.left - label.left - 2;
        }
    }
    return room;
}

}  // namespace vantrel::forms
