// The general error report: after the handler, one box per report in order, and never a box
// inside another box.
#include "forms/error_report.h"

#include <gtest/gtest.h>

#include "support/fake_forms.h"

using namespace vantrel;
using namespace vantrel::forms;
using namespace vantrel::testing;

namespace {

struct ErrorReportTest : ::testing::Test {
    FakeBoxes boxes;
    int posts = 0;
    ErrorReport report{boxes, [this] { ++posts; }};
    FakeWindow main;

    // The front end's event loop reaching the posted call.
    bool RunPosted(bool anotherBoxOpen = false) {
        bool again = false;
        while (posts > 0) {
            --posts;
            again = report.ShowReports(anotherBoxOpen) || again;
        }
        return again;
    }
};

TEST_F(ErrorReportTest, ShownAfterTheHandlerOneBoxEachInOrder) {
    report.SetOwner(&main);
    report.ReportError("Invalid date");
    report.ReportError("Invalid data type for 'x'");  // a quote sorts before the full stop
    report.ReportError("second.");
    EXPECT_TRUE(boxes.shown.empty());  // the handler is still running
    EXPECT_EQ(posts, 1);               // one post for the batch
    RunPosted();
    ASSERT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Invalid date.", "Invalid data type for 'x'", "second."}));
    for (const ShownBox& box : boxes.shown) {
        EXPECT_EQ(box.owner, &main);
        EXPECT_EQ(box.caption, "Vantrel");
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_EQ(box.buttons, BoxButtons::Ok);
    }
    EXPECT_FALSE(report.Waiting());
    EXPECT_EQ(posts, 0);
}

TEST_F(ErrorReportTest, ReportsMadeWhileAWindowsBoxIsOpenFollowIt) {
    // The box's event loop runs the timer: the check reports, and the posted call arrives while
    // the question is still open.
    boxes.whileOpen = [this] {
        report.ReportError("bad date");
        RunPosted();
        EXPECT_EQ(boxes.shown.size(), 1u);
    };
    report.Show(&main, "Are you sure?", "Check", BoxIcon::Information, BoxButtons::YesNo);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(posts, 1);  // posted again when the box closed
    RunPosted();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Are you sure?", "bad date."}));
}

TEST_F(ErrorReportTest, WaitWhileAnotherWindowsBoxIsOpen) {
    report.ReportError("first");
    EXPECT_TRUE(RunPosted(/*anotherBoxOpen=*/true));  // the front end tries again later
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(report.Waiting());
    report.ReportError("second");
    EXPECT_FALSE(RunPosted(false));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"first.", "second."}));
}

TEST_F(ErrorReportTest, AReportMadeWhileReportsAreShownJoinsTheQueueNotANestedBox) {
    boxes.whileOpen = [this] {
        report.ReportError("during");
        RunPosted();  // would nest a box here if the queue let it
        EXPECT_EQ(boxes.shown.size(), 1u);
    };
    report.ReportError("first");
    RunPosted();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"first.", "during."}));
    EXPECT_FALSE(report.Waiting());
}

TEST_F(ErrorReportTest, NothingWaitingShowsNothing) {
    EXPECT_FALSE(report.ShowReports(true));
    report.Show(nullptr, "No Alarm selected", "Error", BoxIcon::Error, BoxButtons::Ok);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

}  // namespace
