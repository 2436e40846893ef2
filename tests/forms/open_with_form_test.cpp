// The Open-with defaults window over fake controls: the extension field's dot and suggestion,
// the file chooser, Add's refusals and Delete.
#include <gtest/gtest.h>

#include "forms/untOpenWith.h"
#include "support/fake_forms.h"
#include "support/memory_association_reader.h"

using namespace vantrel;
using namespace vantrel::forms;
using namespace vantrel::testing;

namespace {

// Google Test builds a new fixture for each test, so rows, boxes and reports start empty every
// time.
struct OpenWithFormTest : ::testing::Test {
    FakeWindow window, mainWindow;
    FakeReportList LstOpenWith;
    FakeTextField EdtExt, EdtDef;
    // The lookup takes two steps: an extension's entry names a class, and the command under that
    // class names the program. So .txt leads to textfile and on to /usr/bin/editor, while the
    // script class runs the file itself, which the form shows as Self. The .bad entry holds a
    // number where a class name is needed.
    MemoryAssociationReader associations{
        {".txt", "textfile"},
        {R"(textfile\shell\open\command)", "/usr/bin/editor %1"},
        {".sh", "script"},
        {R"(script\shell\open\command)", R"("%1" %*)"},
        {".bad", std::string("\x01\0\0\0", 4), AssociationValueType::Number},
    };
    FakeBoxes boxes;
    FakeFileDialog files;
    std::vector<std::string> reports;
    // Declared last because it is built from the members above, and members are initialised in the
    // order of their declaration.
    TfrmOpenWith form{
        {window, LstOpenWith, EdtExt, EdtDef},
        {associations, boxes, files, [this](const std::string& m) { reports.push_back(m); }}};

    // Plays one key release: the text is already in the field when the handler runs. The caret
    // flag is cleared first, so a true afterwards can only come from the handler.
    void Type(const std::string& text) {
        EdtExt.text = text;
        EdtExt.caretAtEnd = false;
        form.EdtExtKeyUp();
    }
};

// The caret is moved only when the handler rewrites the text: "txt" becomes ".txt" and the caret
// goes to the end, while ".txt" is left alone. The lookup ignores case, so ".TXT" finds the entry
// of .txt, yet the field keeps its capitals.
TEST_F(OpenWithFormTest, EveryKeyReleaseGivesTheDotAndReplacesTheApplication) {
    struct Case {
        std::string typed, ext, def;
        bool caretMoved;
    };
    const Case cases[] = {
        {"", ".", "?", true},  // the Tab with which the focus arrives
        {"t", ".t", "?", true},
        {".txt", ".txt", "/usr/bin/editor", false},
        {"txt", ".txt", "/usr/bin/editor", true},  // the dot erased comes back
        {".TXT", ".TXT", "/usr/bin/editor", false},
        {".sh", ".sh", "Self", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // No case expects this value, so each result shows that the handler overwrote the field,
        // even when it found only "?".
        EdtDef.text = "/chosen/before";
        Type(c.typed);
        EXPECT_EQ(EdtExt.text, c.ext);
        EXPECT_EQ(EdtExt.caretAtEnd, c.caretMoved);
        EXPECT_EQ(EdtDef.text, c.def);
    }
    // An extension without an association is an ordinary answer, "?", and not an error to report.
    EXPECT_TRUE(reports.empty());
}

TEST_F(OpenWithFormTest, AnUnreadableAssociationIsReportedAndTheApplicationStays) {
    EdtDef.text = "/chosen/before";
    // The dot is added before the lookup, so "bad" reaches the entry of .bad and fails on its
    // type, before the application field is written.
    Type("bad");
    EXPECT_EQ(EdtExt.text, ".bad");  // the dot step has run
    EXPECT_EQ(EdtDef.text, "/chosen/before");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], kInvalidDataTypeMessage);
    EXPECT_TRUE(boxes.shown.empty());  // the report is the front end's, after the handler
}

TEST_F(OpenWithFormTest, TheFileChooserAsksForProgramsAndACancelEmptiesTheField) {
    files.answer = "/opt/tool";
    form.SpdOpenClick();
    EXPECT_EQ(EdtDef.text, "/opt/tool");
    ASSERT_EQ(files.calls.size(), 1u);
    EXPECT_EQ(files.calls[0].owner, &window);
    EXPECT_EQ(files.calls[0].title, "Choose Default Application");
    EXPECT_EQ(files.calls[0].folder, "");
    EXPECT_EQ(files.calls[0].filter, kProgramsFilter);
    // An empty answer is the fake's cancel. The form writes it to the field like a chosen path, so
    // /opt/tool is lost.
    files.answer.clear();
    form.SpdOpenClick();
    EXPECT_EQ(EdtDef.text, "");
}

// A success adds the row at the end and empties both fields; a refusal changes neither the table
// nor the fields. Empty fields and "?" are refused without a box, a bar or a duplicate with one.
TEST_F(OpenWithFormTest, AddTakesARowOrRefusesWithTheFieldsKept) {
    struct Case {
        std::string ext, app;
        std::string box;  // none when empty
        bool added;
    };
    const Case cases[] = {
        {"", "/bin/x", "", false},
        {".doc", "", "", false},
        {".txt", "?", "", false},  // silent even for a duplicate extension
        {".a|b", "/bin/x", std::string(kBarRefusedMessage), false},
        {".txt", "/bin/other", "Duplicates not allowed", false},
        {".TXT", "/bin/other", "", true},  // case counts
        {".doc", "Self", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ext + " " + c.app);
        // Loading replaces the whole table, so a row added by one case cannot make the next one a
        // duplicate.
        form.LoadDefaultsTable({{".txt", "/usr/bin/editor"}});
        boxes.shown.clear();
        EdtExt.text = c.ext;
        EdtDef.text = c.app;
        form.BtnAddClick();
        if (c.added) {
            EXPECT_EQ(form.DefaultsTable(),
                      (std::vector<DefaultsRow>{{".txt", "/usr/bin/editor"}, {c.ext, c.app}}));
            EXPECT_EQ(EdtExt.text, "");
            EXPECT_EQ(EdtDef.text, "");
        } else {
            EXPECT_EQ(form.DefaultsTable().size(), 1u);
            EXPECT_EQ(EdtExt.text, c.ext);
            EXPECT_EQ(EdtDef.text, c.app);
        }
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.shown.empty());
        } else {
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, c.box);
            EXPECT_EQ(boxes.shown[0].caption, "Error");
            EXPECT_EQ(boxes.shown[0].icon, BoxIcon::Error);
            EXPECT_EQ(boxes.shown[0].owner, &window);
        }
    }
}

TEST_F(OpenWithFormTest, AddFromTheMainWindowOwnsItsBoxThereAndLeavesThisWindowHidden) {
    form.LoadDefaultsTable({{".txt", "/usr/bin/editor"}});
    EdtExt.text = ".txt";
    EdtDef.text = "/bin/x";
    // The caller passes the window that owns the box. The duplicate .txt is there to force a box,
    // so that its owner can be checked.
    form.AddFromFields(&mainWindow);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].owner, &mainWindow);
    EXPECT_FALSE(window.visible);
}

TEST_F(OpenWithFormTest, DeleteRemovesTheSelectedRowAndLeavesNoneSelected) {
    form.LoadDefaultsTable({{".a", "1"}, {".b", "2"}, {".c", "3"}});
    form.BtnDelClick();  // nothing selected: nothing happens
    EXPECT_EQ(form.DefaultsTable().size(), 3u);
    // Rows count from 0, so this is .b.
    LstOpenWith.selected = 1;
    form.BtnDelClick();
    EXPECT_EQ(form.DefaultsTable(), (std::vector<DefaultsRow>{{".a", "1"}, {".c", "3"}}));
    // Had the selection stayed at 1, this call would delete .c, which moved up to row 1 when .b
    // went.
    form.BtnDelClick();  // a second Delete takes no row nobody chose
    EXPECT_EQ(form.DefaultsTable().size(), 2u);
    EXPECT_TRUE(boxes.shown.empty());
}

// An extension edited in place in the list is stored, unless it holds '|', which a stored cell
// cannot: then the row keeps its old text.
TEST_F(OpenWithFormTest, AnExtensionEditedInPlaceIsTakenUnlessItHoldsABar) {
    struct Case {
        int row;
        std::string text;
        bool taken;
    };
    // Empty text is taken here, although Add refuses an empty extension. Row 3 lies past the two
    // rows loaded and is refused.
    const Case cases[] = {
        {1, ".md", true}, {0, "", true}, {1, ".a|b", false}, {1, "|", false}, {3, ".x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        form.LoadDefaultsTable({{".a", "1"}, {".b", "2"}});
        EXPECT_EQ(form.LstOpenWithEdited(c.row, c.text), c.taken);
        std::vector<DefaultsRow> expected{{".a", "1"}, {".b", "2"}};
        // Only a taken edit may index the expected rows, since row 3 is outside them.
        if (c.taken)
            expected[static_cast<std::size_t>(c.row)].Ext = c.text;
        EXPECT_EQ(form.DefaultsTable(), expected);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OpenWithFormTest, OkOnlyHidesAndTheFieldsWait) {
    // Shown first, so that the hidden window below is the work of OK.
    form.ShowFromMenu();
    EdtExt.text = ".x";
    form.BtnOkClick();
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(EdtExt.text, ".x");
}

}  // namespace
