// What the alarm check keeps between runs: the last minute it checked and the launches of the
// days a late start can still reach, so that a start finds the minutes it missed and a row that
// launched before a crash or a restart never launches a second time that day.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_row.h"
#include "core/clock.h"

namespace vantrel {

// One launch: the day the row was due on and the row's four texts.
struct LaunchedRow {
    std::chrono::year_month_day day{};
    AlarmRow row;

    friend bool operator==(const LaunchedRow&, const LaunchedRow&) = default;
};

// A minute of the local clock and how far that clock was ahead of UTC then, so that a later run
// knows the real moment even in the hour that repeats when summer time ends.
struct CheckedMinute {
    CheckedMinute() = default;
    CheckedMinute(const LocalMinute& m, std::optional<int> offset = std::nullopt)
        : minute(m), utcOffset(offset) {}

    LocalMinute minute;
    // None in a record kept before the offset was; the zone's rules then tell the moment.
    std::optional<int> utcOffset;

    friend bool operator==(const CheckedMinute&, const CheckedMinute&) = default;
};

struct CheckRecord {
    std::optional<CheckedMinute> lastCheck;
    // One entry per launch, so two rows with the same texts launched on one day are two entries.
    std::vector<LaunchedRow> launched;

    friend bool operator==(const CheckRecord&, const CheckRecord&) = default;
};

// The stored forms: "2026-12-15 07:30 +01:00" for the minute and its offset from UTC (records
// kept before the offset was have the minute alone), and one "2026-12-15|<four cells>|" record
// per launch, one after the other, for the launches (no cell holds '|').
std::string LastCheckText(const CheckedMinute& minute);
// None for a text that is not such a minute.
std::optional<CheckedMinute> ParseLastCheck(std::string_view text);
std::string LaunchedText(const std::vector<LaunchedRow>& launched);
// Records that cannot be read are left out.
std::vector<LaunchedRow> ParseLaunched(std::string_view text);

// The hours a missed alarm may still start after its minute, as the store keeps them: decimal
// digits, 0 for off; more than the most allowed counts as the most. None for a text that is not
// such a number.
inline constexpr int kMaxMissedHours = 24;
inline constexpr int kDefaultMissedHours = 2;
std::optional<int> ParseMissedHours(std::string_view text);

}  // namespace vantrel
