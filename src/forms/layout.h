// Each window's controls as data, so that every front end builds the same windows from one
// table: name, kind, parent, position and size, caption, tab order and start state.
// Positions are left, top, width and height in pixels of the client area of the parent (the
// window's when the parent is empty); a front end adds its style's own offsets.
#pragma once

#include <span>
#include <string_view>

namespace vantrel::forms {

enum class ControlKind {
    Label,  // sizes itself to its caption (width and height 0)
    Edit,   // a one-line field
    ReadOnlyEdit,
    Memo,  // read-only lines; the caption holds them, separated by '\n'
    Button,
    FlatButton,  // a flat button with a picture and no text; takes no focus
    CheckBox,
    RadioButton,  // exactly one of each group of a parent is chosen
    GroupBox,
    Panel,  // holds controls; hidden panels cover others until shown
    BorderlessPanel,
    ReportList,  // a list view in report style; columns below
    ListBox,
    ComboBox,  // editable
    DatePicker,
    Spinner,    // an up-down spinner beside its field
    NumberBox,  // a field for a whole number from min to max, with its own arrows
    Separator,  // a horizontal line
    Picture,
    StatusBar,  // its panels below, as columns: start text and width
};

struct ColumnLayout {
    std::string_view caption{};
    int width = 0;
};

inline constexpr int kNoTabStop = -1;

struct ControlLayout {
    std::string_view name;
    ControlKind kind;
    std::string_view parent{};  // empty: the window itself
    int left = 0, top = 0, width = 0, height = 0;
    std::string_view caption{};
    int tabOrder = kNoTabStop;  // among the controls of the same parent
    bool visible = true;
    bool checked = false;                // check boxes and radio buttons
    std::string_view group{};            // radio buttons: the group they choose within
    int min = 0, max = 0, position = 0;  // spinners and number boxes
    std::span<const ColumnLayout> columns{};
};

enum class WindowFrame {
    Single,  // a fixed border with the system menu and the minimise button
    Tool,    // a small caption bar with a close box only
};

struct WindowLayout {
    std::string_view name;
    std::string_view caption;
    WindowFrame frame;
    bool stayOnTop;
    int clientWidth, clientHeight;
    std::span<const ControlLayout> controls;
};

const WindowLayout& MainLayout();
const WindowLayout& OpenWithLayout();
const WindowLayout& OptionsLayout();
const WindowLayout& AboutLayout();

// The control of that name, or nullptr.
const ControlLayout* FindControl(const WindowLayout& window, std::string_view name);

// The room a label has for its caption: up to the next control on its line, less a gap of 2;
// -1 when nothing follows it on the line.
int LabelRoom(const WindowLayout& window, const ControlLayout& label);

}  // namespace vantrel::forms
