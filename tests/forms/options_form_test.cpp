// The Options window over fake controls: the box shows the log-on entry as it is at each
// opening, and a change of the box writes or deletes the entry; the missed-alarms box and its
// hours show and set the option.
#include <gtest/gtest.h>

#include "forms/untOp.h"
#include "support/fake_forms.h"

using namespace vantrel::forms;
using namespace vantrel::testing;

namespace {

struct OptionsFormTest : ::testing::Test {
    FakeWindow window;
    FakeCheckButton ChkStart;
    FakeCheckButton ChkMissed;
    FakeNumberBox UpMissed{1, 24, 2};
    FakeLogOnEntry entry;
    FakeRecentList recent;
    FakeMissedAlarms missed;
    TfrmOp form{window, ChkStart, ChkMissed, UpMissed, entry, recent, missed};
};

TEST_F(OptionsFormTest, OpeningShowsTheEntryAndAChangedBoxCountsAsAClick) {
    struct Case {
        bool exists, checkedBefore;
        std::vector<int> modes;  // the uses of the entry, by mode
        bool checkedAfter, existsAfter;
    };
    const Case cases[] = {
        // The first opening in a run finds the box unchecked: an entry there is written again,
        // with this program's path.
        {true, false, {0, 1}, true, true},
        {false, false, {0}, false, false},
        // The box still checked: only asked.
        {true, true, {0}, true, true},
        // The entry deleted outside: the box is unchecked and the remove runs.
        {false, true, {0, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.exists << c.checkedBefore);
        window = {};
        entry = {};
        entry.exists = c.exists;
        ChkStart.checked = c.checkedBefore;
        form.ShowFromMenu();
        EXPECT_EQ(entry.modes, c.modes);
        EXPECT_EQ(ChkStart.checked, c.checkedAfter);
        EXPECT_EQ(entry.exists, c.existsAfter);
        EXPECT_TRUE(window.visible);
        EXPECT_EQ(window.broughtToFront, 1);
    }
}

TEST_F(OptionsFormTest, ChosenAgainWhileShownOnlyComesToTheFront) {
    entry.exists = true;
    form.ShowFromMenu();
    entry.exists = false;  // changed outside meanwhile: learnt only at the next opening
    form.ShowFromMenu();
    EXPECT_EQ(entry.modes, (std::vector<int>{0, 1}));
    EXPECT_TRUE(ChkStart.checked);
    EXPECT_EQ(window.broughtToFront, 2);
}

TEST_F(OptionsFormTest, ClickingTheBoxOnAndOffWritesThenDeletes) {
    ChkStart.checked = true;
    form.ChkStartClick();
    ChkStart.checked = false;
    form.ChkStartClick();
    EXPECT_EQ(entry.modes, (std::vector<int>{1, 2}));
    EXPECT_FALSE(entry.exists);
}

TEST_F(OptionsFormTest, EmptyingTheRecentListTouchesNothingElse) {
    recent.files = {"/a.txt", "/b.txt"};
    form.Button1Click();
    EXPECT_TRUE(recent.files.empty());
    EXPECT_TRUE(entry.modes.empty());
}

// Each opening shows the option as the program keeps it: the box, the hours chosen (also while
// the option is off) and the hours usable only while the box is checked.
TEST_F(OptionsFormTest, OpeningShowsTheOptionWithItsChosenHours) {
    struct Case {
        bool on;
        int hours;
    };
    for (const Case c : {Case{false, 2}, Case{false, 7}, Case{true, 7}, Case{true, 24}}) {
        SCOPED_TRACE(::testing::Message() << c.on << " " << c.hours);
        window.visible = false;
        missed.on = c.on;
        missed.hours = c.hours;
        UpMissed.number = 13;  // whatever the last opening left
        UpMissed.enabled = !c.on;
        ChkMissed.checked = !c.on;
        form.ShowFromMenu();
        EXPECT_EQ(ChkMissed.checked, c.on);
        EXPECT_EQ(UpMissed.number, c.hours);
        EXPECT_EQ(UpMissed.enabled, c.on);
        EXPECT_EQ(missed.on, c.on);
        EXPECT_EQ(missed.hours, c.hours);
    }
}

// Unticking turns the option off and keeps the hours chosen, which come back with the tick; the
// hours are greyed while the box is unticked.
TEST_F(OptionsFormTest, UntickingKeepsTheHoursAndGreysThem) {
    missed.on = true;
    missed.hours = 7;
    form.ShowFromMenu();
    ChkMissed.checked = false;
    form.ChkMissedClick();
    EXPECT_FALSE(missed.on);
    EXPECT_EQ(missed.hours, 7);
    EXPECT_EQ(UpMissed.number, 7);
    EXPECT_FALSE(UpMissed.enabled);

    ChkMissed.checked = true;
    form.ChkMissedClick();
    EXPECT_TRUE(missed.on);
    EXPECT_EQ(missed.hours, 7);
    EXPECT_TRUE(UpMissed.enabled);
}

// What the person typed is taken at once, and the field shows the hours taken: a number beyond
// the range shows as its nearer end. A field emptied on the way to another number takes nothing,
// and shows the hours kept again when the keyboard leaves it.
TEST_F(OptionsFormTest, TheHoursFieldShowsTheHoursItTakes) {
    struct Case {
        std::optional<int> typed;
        std::optional<int> shown;
        int kept;
    };
    const Case cases[] = {
        {1, 1, 1},
        {24, 24, 24},
        {12, 12, 12},
        {0, 1, 1},
        {25, 24, 24},
        {99, 24, 24},
        {2147483647, 24, 24},
        // Emptied: nothing taken; leaving the field shows the hours kept.
        {std::nullopt, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.value_or(-1));
        missed.on = true;
        missed.hours = 5;
        window.visible = false;
        form.ShowFromMenu();
        UpMissed.number = c.typed;
        form.UpMissedChange();
        EXPECT_EQ(UpMissed.number, c.shown);
        EXPECT_EQ(missed.MissedHours(), c.kept);
        form.UpMissedExit();
        EXPECT_EQ(UpMissed.number, c.kept);
        EXPECT_EQ(missed.MissedHours(), c.kept);
    }
}

// What a number box's field holds, as its adapters read it: the digits it starts with, however
// many; none when it starts with anything else.
TEST(FieldNumber, TheDigitsTheFieldStartsWith) {
    struct Case {
        std::string_view text;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"x", std::nullopt},
        {" 5", std::nullopt},
        {"0", 0},
        {"007", 7},
        {"24", 24},
        {"12x", 12},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldNumber(c.text), c.number) << c.text;
}

}  // namespace
