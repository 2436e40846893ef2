// The check that runs at every tick of the alarm timer: it decides which alarms are due,
// starts them, removes finished date alarms and keeps the two status texts.
#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/alarm_row.h"
#include "core/clock.h"
#include "core/launch_command.h"

namespace vantrel {

// The rows as the list shows them, index 0 at the top. Removing a row moves the later ones up.
class AlarmRowList {
  public:
    virtual ~AlarmRowList() = default;
    virtual std::size_t RowCount() const = 0;
    virtual AlarmRow RowAt(std::size_t index) const = 0;
    virtual void RemoveRow(std::size_t index) = 0;
};

class VectorRowList final : public AlarmRowList {
  public:
    explicit VectorRowList(std::vector<AlarmRow>& rows) : rows_(rows) {}
    std::size_t RowCount() const override { return rows_.size(); }
    AlarmRow RowAt(std::size_t index) const override { return rows_[index]; }
    void RemoveRow(std::size_t index) override {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    }

  private:
    std::vector<AlarmRow>& rows_;
};

class StatusSink {
  public:
    virtual ~StatusSink() = default;
    // Panel 0: "Alarms: N"; panel 1: "Alarms due today: N".
    virtual void SetStatusText(int panel, const std::string& text) = 0;
};

inline constexpr std::string_view kAlarmsStatus = "Alarms: ";
inline constexpr std::string_view kDueTodayStatus = "Alarms due today: ";

struct TickResult {
    bool checked = false;  // the full check ran (the gate let it through)
    // Errors of rows whose final date cannot be read, each once per run for the same row
    // texts; the caller shows them after the tick.
    std::vector<std::string> errors;
};

// The one report of a check's errors: the first message and how many more rows failed, so a
// store with thousands of damaged rows gives one box, not thousands.
std::string CheckErrorsReport(const std::vector<std::string>& errors);

class AlarmCheck {
  public:
    AlarmCheck(const Clock& clock, Launcher& launcher, StatusSink& status)
        : clock_(clock), launcher_(launcher), status_(status) {}

    TickResult Tick(AlarmRowList& rows);

    // The window's creation clears the last minute; loading the list sets the count.
    void ClearLastMinute() { lastMinute_.reset(); }
    void SetLastCount(std::size_t count) { lastCount_ = count; }
    std::size_t LastCount() const { return lastCount_; }

  private:
    void Launch(const AlarmRow& row, std::map<AlarmRow, int>& dueThisWalk);

    const Clock& clock_;
    Launcher& launcher_;
    StatusSink& status_;

    std::optional<LocalMinute> lastMinute_;
    std::size_t lastCount_ = 0;
    // The rows launched today, by their texts, so that a repeated check in the same minute or
    // a repeated hour at the end of daylight saving time starts nothing twice.
    std::chrono::year_month_day launchedOn_{};
    std::map<AlarmRow, int> launchedToday_;
    std::set<AlarmRow> reportedErrors_;
};

}  // namespace vantrel
