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
#include "core/check_record.h"
#include "core/clock.h"
#include "core/launch_command.h"

namespace vantrel {

// The rows as the list shows them, index 0 at the top. Removing a row moves the later ones up.
class AlarmRowList {
  public:
    virtual ~AlarmRowList() = default;
    virtual std::size_t RowCount() const = 0;
    // A reference into the list itself: the check reads every row every minute and copies none.
    virtual const AlarmRow& RowAt(std::size_t index) const = 0;
    virtual void RemoveRow(std::size_t index) = 0;
};

class VectorRowList final : public AlarmRowList {
  public:
    explicit VectorRowList(std::vector<AlarmRow>& rows) : rows_(rows) {}
    std::size_t RowCount() const override { return rows_.size(); }
    const AlarmRow& RowAt(std::size_t index) const override { return rows_[index]; }
    void RemoveRow(std::size_t index) override {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    }

  private:
    std::vector<AlarmRow>& rows_;
};

// The alarm list itself, one row per alarm in the order shown: the rows on screen are these, so
// there is no second copy to keep in step. The check reads and removes them in place; a watcher
// (the window's view) hears of every change before and after it happens.
class AlarmRows final : public AlarmRowList {
  public:
    class Watcher {
      public:
        virtual ~Watcher() = default;
        virtual void RowsAboutToBeReplaced() {}
        virtual void RowsReplaced() {}
        virtual void RowAboutToBeInserted(std::size_t /*index*/) {}
        virtual void RowInserted() {}
        virtual void RowAboutToBeRemoved(std::size_t /*index*/) {}
        virtual void RowRemoved() {}
        virtual void RowChanged(std::size_t /*index*/) {}
    };

    AlarmRows() = default;
    AlarmRows(const AlarmRows&) = delete;
    AlarmRows& operator=(const AlarmRows&) = delete;

    // None: changes go unheard.
    void SetWatcher(Watcher* watcher) { watcher_ = watcher != nullptr ? watcher : &none_; }

    std::size_t RowCount() const override { return rows_.size(); }
    const AlarmRow& RowAt(std::size_t index) const override { return rows_[index]; }
    // A row that is no longer there (gone while a question was open) removes nothing.
    void RemoveRow(std::size_t index) override;

    void Assign(std::vector<AlarmRow> rows);
    void Append(AlarmRow row);
    void Replace(std::size_t index, AlarmRow row);
    const std::vector<AlarmRow>& Rows() const { return rows_; }

    // Runs use() with the rows moved into `into` and takes them back afterwards, also when use()
    // throws: a save of the whole list reads them without a copy. No watcher hears of it, so
    // nothing may look at the list while use() runs.
    template <typename Use>
    decltype(auto) Lend(std::vector<AlarmRow>& into, Use&& use) {
        struct Return {
            std::vector<AlarmRow>& rows;
            std::vector<AlarmRow>& lent;
            ~Return() { rows.swap(lent); }
        } back{rows_, into};
        rows_.swap(into);
        return use();
    }

  private:
    Watcher none_;
    Watcher* watcher_ = &none_;
    std::vector<AlarmRow> rows_;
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

// Keeps the check's record where a later run finds it. Told before the processes of a check's
// launches start, so that a crash right after a launch never launches the row again.
class CheckJournal {
  public:
    virtual ~CheckJournal() = default;
    virtual void KeepRecord(const CheckRecord& record) = 0;
};

class AlarmCheck {
  public:
    AlarmCheck(const Clock& clock, Launcher& launcher, StatusSink& status,
               CheckJournal* journal = nullptr)
        : clock_(clock), launcher_(launcher), status_(status), journal_(journal) {}

    TickResult Tick(AlarmRowList& rows);

    // The window's creation clears the last minute; loading the list sets the count.
    void ClearLastMinute() { lastMinute_.reset(); }
    void SetLastCount(std::size_t count) { lastCount_ = count; }
    std::size_t LastCount() const { return lastCount_; }

    // How many hours after its minute a missed alarm may still start; 0: missed alarms are not
    // started.
    void SetMissedHours(int hours) { missedHours_ = hours; }
    int MissedHours() const { return missedHours_; }

    // The record of an earlier run (the store's), taken at start-up before the first check.
    void Restore(const CheckRecord& record);
    CheckRecord Record() const;

  private:
    // A launch of a row due on `day`: the row's file and application, started after the walk.
    struct Start {
        std::string file;
        std::string openWith;
    };
    using DayRow = std::pair<int, AlarmRow>;  // days since the epoch, the row's texts

    void Launch(const AlarmRow& row, int day, std::map<DayRow, int>& dueThisWalk,
                std::vector<Start>& starts);
    // The rows due at the real minutes from `from` to `to` (UTC minute numbers); `now` is the
    // real minute of this check.
    void StartMissed(AlarmRowList& rows, long long from, long long to, long long now,
                     std::vector<Start>& starts);
    // The first real minute in [from, to] at which the local clock shows `localMinute`.
    std::optional<long long> MomentWithin(long long localMinute, long long from, long long to);
    void Forget(int today);

    const Clock& clock_;
    Launcher& launcher_;
    StatusSink& status_;
    CheckJournal* journal_;

    std::optional<LocalMinute> lastMinute_;
    std::size_t lastCount_ = 0;
    int missedHours_ = 0;
    // The last minute a full check saw, as a real moment (UTC minutes since the epoch), and how
    // far the local clock was ahead of UTC then; kept across runs, unlike the gate's minute.
    // Real moments, not the wall clock: the late limit counts the time that really passed, also
    // across a change to or from summer time.
    std::optional<long long> lastChecked_;
    int lastCheckedOffset_ = 0;
    // The real moments of local minutes asked for during one catch-up.
    std::map<long long, std::vector<long long>> moments_;
    // The rows launched on each day still in reach, by their texts, so that a repeated check in
    // the same minute, a repeated hour at the end of daylight saving time, a clock set back or
    // a restart starts nothing twice on a day.
    std::map<DayRow, int> launched_;
    std::set<AlarmRow> reportedErrors_;
};

}  // namespace vantrel
