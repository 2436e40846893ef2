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
    FakeSpinner UpMissed{1, 24, 2};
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

}  // namespace

// The box and the hours show the option at each opening; the user's changes set it, the hours
// only while the box is checked, and unchecking keeps the hours shown for the next time.
TEST_F(OptionsFormTest, MissedAlarmsBoxAndHoursFollowTheOption) {
    form.ShowFromMenu();
    EXPECT_FALSE(ChkMissed.checked);
    EXPECT_EQ(UpMissed.position, 2);  // the default shown while the option is off

    UpMissed.position = 5;  // changed while the box is unchecked: the option stays off
    form.UpMissedChange();
    EXPECT_EQ(missed.hours, 0);
    ChkMissed.checked = true;
    form.ChkMissedClick();
    EXPECT_EQ(missed.hours, 5);
    UpMissed.position = 24;
    form.UpMissedChange();
    EXPECT_EQ(missed.hours, 24);
    ChkMissed.checked = false;
    form.ChkMissedClick();
    EXPECT_EQ(missed.hours, 0);
    EXPECT_EQ(UpMissed.position, 24);

    window.visible = false;
    missed.hours = 7;  // as the store gave it
    form.ShowFromMenu();
    EXPECT_TRUE(ChkMissed.checked);
    EXPECT_EQ(UpMissed.position, 7);
    EXPECT_EQ(missed.hours, 7);
}
