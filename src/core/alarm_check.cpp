#include "core/alarm_check.h"

namespace vantrel {

namespace {
// The trimmed entries up to the first one that trims to the empty text.
std::vector<std::string_view> TrimmedEntries(std::string_view schedule) {
    std::vector<std::string_view> entries = ListEntries(schedule);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i] = TrimView(entries[i]);
        if (entries[i].empty()) {
            entries.resize(i);
            break;
        }
    }
    return entries;
}
}  // namespace

void AlarmRows::RemoveRow(std::size_t index) {
    if (index >= rows_.size())
        return;
    watcher_->RowAboutToBeRemoved(index);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    watcher_->RowRemoved();
}

void AlarmRows::Assign(std::vector<AlarmRow> rows) {
    watcher_->RowsAboutToBeReplaced();
    rows_ = std::move(rows);
    watcher_->RowsReplaced();
}

void AlarmRows::Append(AlarmRow row) {
    watcher_->RowAboutToBeInserted(rows_.size());
    rows_.push_back(std::move(row));
    watcher_->RowInserted();
}

void AlarmRows::Replace(std::size_t index, AlarmRow row) {
    if (index >= rows_.size())
        return;
    rows_[index] = std::move(row);
    watcher_->RowChanged(index);
}

std::string CheckErrorsReport(const std::vector<std::string>& errors) {
    if (errors.empty())
        return {};
    const std::size_t more = errors.size() - 1;
    if (more == 0)
        return errors.front();
    return errors.front() + ". " +
           (more == 1
                ? std::string("1 more alarm has a final date that cannot be read")
                : std::to_string(more) + " more alarms have a final date that cannot be read");
}

void AlarmCheck::Launch(const AlarmRow& row, std::map<AlarmRow, int>& dueThisWalk) {
    // The k-th row with these texts in this walk launches only when fewer than k have
    // launched today; a second row with the same texts still gets its own launch.
    int occurrence = ++dueThisWalk[row];
    int& launched = launchedToday_[row];
    if (launched < occurrence) {
        ++launched;
        launcher_.LaunchFile(row.File, row.OpenWith);
    }
}

TickResult AlarmCheck::Tick(AlarmRowList& rows) {
    TickResult result;
    const std::size_t count = rows.RowCount();
    status_.SetStatusText(0, std::string(kAlarmsStatus) + std::to_string(count));

    const LocalDateTime now = clock_.Now();
    const LocalMinute minute = MinuteOf(now);
    if (lastMinute_ == minute && lastCount_ == count) {
        return result;
    }
    lastMinute_ = minute;
    lastCount_ = count;
    result.checked = true;

    if (now.date != launchedOn_) {
        launchedToday_.clear();
        launchedOn_ = now.date;
    }
    const std::string timeNow = TimeText(now.hour, now.minute);
    const std::string weekdayToday = WeekdayText(now.date);
    const std::string dateToday = DateEntryText(now.date);
    const std::chrono::sys_days today{now.date};
    std::map<AlarmRow, int> dueThisWalk;

    long long due = 0;
    // From the last row up: removing row i moves only rows that were already visited.
    for (std::size_t i = count; i-- > 0;) {
        // Not used after its row is removed: the removal is the last step for a row.
        const AlarmRow& row = rows.RowAt(i);
        if (row.Schedule == kDailySchedule) {
            ++due;
            if (row.Time == timeNow)
                Launch(row, dueThisWalk);
        } else if (row.Schedule.find("DAYS(") != std::string::npos) {
            for (std::string_view entry : TrimmedEntries(row.Schedule)) {
                if (entry != weekdayToday)
                    continue;
                ++due;
                if (row.Time == timeNow) {
                    Launch(row, dueThisWalk);
                    break;
                }
            }
        } else if (row.Schedule.find("DATES(") != std::string::npos) {
            const std::vector<std::string_view> entries = TrimmedEntries(row.Schedule);
            bool removed = false;
            for (std::size_t n = 0; n < entries.size(); ++n) {
                if (entries[n] != dateToday)
                    continue;
                ++due;
                if (row.Time == timeNow) {
                    Launch(row, dueThisWalk);
                    if (n + 1 == entries.size()) {
                        rows.RemoveRow(i);
                        removed = true;
                    }
                    break;
                }
            }
            if (removed)
                continue;
            std::string last(entries.empty() ? std::string_view{} : entries.back());
            last += '/';
            try {
                if (today > std::chrono::sys_days{ParseDate(last)}) {
                    rows.RemoveRow(i);
                }
            } catch (const ConvertError& e) {
                // The row stays and the check goes on; the user hears of it once per run.
                if (reportedErrors_.insert(row).second) {
                    result.errors.emplace_back(e.what());
                }
            }
        }
    }
    status_.SetStatusText(1, std::string(kDueTodayStatus) + std::to_string(due));
    return result;
}

}  // namespace vantrel
