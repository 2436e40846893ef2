// The three lists the program keeps between runs, as plain byte strings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_row.h"
#include "core/check_record.h"

namespace vantrel {

// A row of the per-extension defaults: the extension (normally with its dot) and the
// application text. Extensions compare exactly: same length, same bytes, case counts.
struct DefaultsRow {
    std::string Ext;
    std::string App;

    friend bool operator==(const DefaultsRow&, const DefaultsRow&) = default;
};

// '|' separates the cells of a stored record, so no text holding it may enter a list.
inline constexpr std::string_view kBarRefusedMessage =
    "The character '|' cannot be used in a path or an extension";
inline bool HoldsBar(std::string_view text) {
    return text.find('|') != std::string_view::npos;
}

struct StoredLists {
    std::vector<AlarmRow> Alarms;
    std::vector<std::string> Recent;
    std::vector<DefaultsRow> Defaults;
    // The hours a missed alarm may still start late; 0: missed alarms are not started.
    int MissedAlarms = 0;
    // The alarm check's record of the last minute it checked and the day's launches.
    CheckRecord State;
    // The hours chosen for missed alarms, also while they are not started, so that turning the
    // option on again brings back the hours the user chose; while it is on they are its hours.
    int MissedAlarmsHours = kDefaultMissedHours;

    friend bool operator==(const StoredLists&, const StoredLists&) = default;
};

}  // namespace vantrel
