// The tray icon's gesture: a sequence of activations, each at its time after the start, and
// which of them toggle, for each kind of status area.
#include "forms/tray_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel::forms;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kInterval{400};

struct Step {
    TrayKind kind;
    TrayActivation activation;
    int at;  // milliseconds after the first
    bool toggles;
};

constexpr TrayKind N = TrayKind::Notifier;
constexpr TrayKind E = TrayKind::Embedded;
constexpr TrayActivation C = TrayActivation::Click;
constexpr TrayActivation D = TrayActivation::DoubleClick;

struct Case {
    std::string name;
    std::vector<Step> steps;
};

class TrayGestureTest : public ::testing::TestWithParam<Case> {};

TEST_P(TrayGestureTest, TogglesOncePerGesture) {
    TrayGesture gesture;
    const TrayGesture::Time start{std::chrono::hours(100)};
    const std::vector<Step>& steps = GetParam().steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(gesture.Toggles(s.kind, s.activation, start + milliseconds(s.at), kInterval),
                  s.toggles)
            << "activation " << i << " at " << s.at << " ms";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TrayGestureTest,
    ::testing::Values(
        Case{"NotifierSingleClickToggles", {{N, C, 0, true}}},
        // A host that sends an activation for each click of a double-click, 80 ms apart.
        Case{"NotifierDoubleClickTogglesOnce", {{N, C, 0, true}, {N, C, 80, false}}},
        // A host that follows the click with a double-click of its own.
        Case{"NotifierClickThenDoubleClickTogglesOnce", {{N, C, 0, true}, {N, D, 90, false}}},
        Case{"NotifierClicksFurtherApartToggleEach",
             {{N, C, 0, true}, {N, C, 400, true}, {N, C, 1000, true}}},
        // The interval runs from the toggle: clicking on every 300 ms does not hold it off.
        Case{"NotifierIgnoredClicksDoNotExtendTheInterval",
             {{N, C, 0, true}, {N, C, 300, false}, {N, C, 600, true}, {N, C, 900, false}}},
        Case{"NotifierTwoDoubleClicksToggleTwice",
             {{N, C, 0, true}, {N, C, 80, false}, {N, C, 1000, true}, {N, C, 1080, false}}},
        Case{"EmbeddedClickDoesNothing", {{E, C, 0, false}, {E, C, 1000, false}}},
        // The toolkit reports the first click of a double-click as a click, then the double.
        Case{"EmbeddedDoubleClickToggles", {{E, C, 0, false}, {E, D, 80, true}}},
        Case{"EmbeddedDoubleClicksToggleEach",
             {{E, C, 0, false}, {E, D, 80, true}, {E, C, 200, false}, {E, D, 280, true}}},
        // The icon moved from a StatusNotifierItem host to an embedding tray and back: each
        // host's gesture counts as it comes.
        Case{"KindChangesBetweenGestures",
             {{N, C, 0, true}, {E, D, 100, true}, {N, C, 200, true}, {N, C, 280, false}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
