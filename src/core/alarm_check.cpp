#include "core/alarm_check.h"

#include <algorithm>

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

namespace {

constexpr long long kMinutesPerDay = 24 * 60;

int DayNumber(std::chrono::year_month_day date) {
    return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::chrono::year_month_day DateOf(long long day) {
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day}}};
}

long long DayOfMinute(long long minute) {
    return minute >= 0 ? minute / kMinutesPerDay
                       : -((-minute + kMinutesPerDay - 1) / kMinutesPerDay);
}

// The minute of the day a Time text comes due at, for the texts TimeText gives; none for a text
// that never comes due (00:30:AM, say).
std::optional<int> DueMinuteOfDay(std::string_view time) {
    if (time.size() != 8 || time[2] != ':' || time[5] != ':')
        return std::nullopt;
    auto digit = [&](std::size_t i) {
        return time[i] >= '0' && time[i] <= '9' ? time[i] - '0' : -100;
    };
    const int h12 = digit(0) * 10 + digit(1), minute = digit(3) * 10 + digit(4);
    if (h12 < 1 || h12 > 12 || minute < 0 || minute > 59)
        return std::nullopt;
    const int hour = h12 % 12 + (time.substr(6) == "PM" ? 12 : 0);
    if (TimeText(hour, minute) != time)
        return std::nullopt;
    return hour * 60 + minute;
}

// What a day's entries are compared with.
struct DayTexts {
    std::string weekday;
    std::string dateEntry;
};

// Whether a row's schedule covers the day; `finishes` tells a dates row's last entry.
bool DueOn(const AlarmRow& row, const DayTexts& day, bool& finishes) {
    finishes = false;
    if (row.Schedule == kDailySchedule)
        return true;
    if (row.Schedule.find("DAYS(") != std::string::npos) {
        for (std::string_view entry : TrimmedEntries(row.Schedule)) {
            if (entry == day.weekday)
                return true;
        }
        return false;
    }
    if (row.Schedule.find("DATES(") != std::string::npos) {
        const std::vector<std::string_view> entries = TrimmedEntries(row.Schedule);
        for (std::size_t n = 0; n < entries.size(); ++n) {
            if (entries[n] == day.dateEntry) {
                finishes = n + 1 == entries.size();
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void AlarmCheck::Launch(const AlarmRow& row, int day, std::map<DayRow, int>& dueThisWalk,
                        std::vector<Start>& starts) {
    // The k-th row with these texts due on a day launches only when fewer than k have launched
    // for that day; a second row with the same texts still gets its own launch.
    const int occurrence = ++dueThisWalk[{day, row}];
    int& launched = launched_[{day, row}];
    if (launched < occurrence) {
        ++launched;
        starts.push_back({row.File, row.OpenWith});
    }
}

void AlarmCheck::Forget(int today) {
    // A late start reaches back one day at most; launches of earlier days can count no more.
    for (auto it = launched_.begin(); it != launched_.end();) {
        it = it->first.first < today - 1 ? launched_.erase(it) : std::next(it);
    }
}

void AlarmCheck::Restore(const CheckRecord& record) {
    lastChecked_.reset();
    if (record.lastCheck) {
        const long long local = MinuteNumber(record.lastCheck->minute);
        if (record.lastCheck->utcOffset) {
            lastChecked_ = local - *record.lastCheck->utcOffset;
        } else {
            // An older record: the zone's rules tell the moment, the earlier pass of a repeated
            // hour, and for a minute the clock skipped, the moment it stands for.
            const std::vector<long long> moments = MomentsOf(clock_, local);
            lastChecked_ = moments.empty() ? local - clock_.UtcOffsetAt(local) : moments.front();
        }
        lastCheckedOffset_ = static_cast<int>(local - *lastChecked_);
    }
    launched_.clear();
    for (const LaunchedRow& entry : record.launched)
        ++launched_[{DayNumber(entry.day), entry.row}];
}

CheckRecord AlarmCheck::Record() const {
    CheckRecord record;
    if (lastChecked_)
        record.lastCheck =
            CheckedMinute{MinuteFromNumber(*lastChecked_ + lastCheckedOffset_), lastCheckedOffset_};
    for (const auto& [dayRow, count] : launched_) {
        for (int i = 0; i < count; ++i)
            record.launched.push_back({DateOf(dayRow.first), dayRow.second});
    }
    return record;
}

std::optional<long long> AlarmCheck::MomentWithin(long long localMinute, long long from,
                                                  long long to) {
    auto found = moments_.find(localMinute);
    if (found == moments_.end())
        found = moments_.emplace(localMinute, MomentsOf(clock_, localMinute)).first;
    for (const long long moment : found->second) {
        if (moment >= from && moment <= to)
            return moment;
    }
    return std::nullopt;
}

void AlarmCheck::StartMissed(AlarmRowList& rows, long long from, long long to, long long now,
                             std::vector<Start>& starts) {
    struct Due {
        long long moment;
        std::size_t index;
        long long day;  // the local day the row was due on
        bool finishes;  // the last entry of a dates row
    };
    moments_.clear();
    std::map<long long, DayTexts> dayTexts;
    auto textsOf = [&](long long day) -> const DayTexts& {
        auto found = dayTexts.find(day);
        if (found == dayTexts.end()) {
            const std::chrono::year_month_day date = DateOf(day);
            found = dayTexts.emplace(day, DayTexts{WeekdayText(date), DateEntryText(date)}).first;
        }
        return found->second;
    };
    // The local days the missed minutes fall on, and the days a row may next come due on: the
    // catch-up reaches back less than a day, so its next start lies within the next day or so.
    const long long firstDay = DayOfMinute(from + clock_.UtcOffsetAt(from));
    const long long lastDay = DayOfMinute(to + clock_.UtcOffsetAt(to));
    const long long today = DayOfMinute(now + clock_.UtcOffsetAt(now));

    std::vector<Due> dues;
    const std::size_t count = rows.RowCount();
    for (long long day = firstDay; day <= lastDay; ++day) {
        for (std::size_t i = 0; i < count; ++i) {
            const AlarmRow& row = rows.RowAt(i);
            const std::optional<int> inDay = DueMinuteOfDay(row.Time);
            bool finishes = false;
            if (!inDay || !DueOn(row, textsOf(day), finishes))
                continue;
            const std::optional<long long> moment =
                MomentWithin(day * kMinutesPerDay + *inDay, from, to);
            if (!moment)
                continue;
            // A row whose next start is no farther ahead than this one is behind waits for it:
            // a daily row missed 23 hours 59 minutes ago starts once, in a minute, not twice.
            const long long late = now - *moment;
            bool nextIsNearer = false;
            for (long long next = today; next <= today + 2 && !nextIsNearer; ++next) {
                bool nextFinishes = false;
                nextIsNearer = DueOn(row, textsOf(next), nextFinishes) &&
                               MomentWithin(next * kMinutesPerDay + *inDay, now, now + late);
            }
            if (!nextIsNearer)
                dues.push_back({*moment, i, day, finishes});
        }
    }
    // Oldest first, and within a minute in the list's order.
    std::stable_sort(dues.begin(), dues.end(),
                     [](const Due& a, const Due& b) { return a.moment < b.moment; });
    std::map<DayRow, int> dueThisWalk;
    std::set<std::size_t> started;
    std::vector<std::size_t> finished;
    for (const Due& due : dues) {
        // A row due in several of the missed minutes starts once.
        if (started.count(due.index) != 0)
            continue;
        const std::size_t before = starts.size();
        Launch(rows.RowAt(due.index), static_cast<int>(due.day), dueThisWalk, starts);
        if (starts.size() != before)
            started.insert(due.index);
        if (due.finishes)
            finished.push_back(due.index);
    }
    // A dates row whose last date came due is done, launched now or before.
    std::sort(finished.begin(), finished.end());
    finished.erase(std::unique(finished.begin(), finished.end()), finished.end());
    for (auto it = finished.rbegin(); it != finished.rend(); ++it)
        rows.RemoveRow(*it);
}

TickResult AlarmCheck::Tick(AlarmRowList& rows) {
    TickResult result;
    const std::size_t countBefore = rows.RowCount();
    status_.SetStatusText(0, std::string(kAlarmsStatus) + std::to_string(countBefore));

    const LocalDateTime now = clock_.Now();
    const LocalMinute minute = MinuteOf(now);
    if (lastMinute_ == minute && lastCount_ == countBefore) {
        return result;
    }
    lastMinute_ = minute;
    // Rows that go in this check (started late and finished, or expired) make the next tick
    // check again, as any change of the count does.
    lastCount_ = countBefore;
    result.checked = true;

    const int todayNumber = DayNumber(now.date);
    Forget(todayNumber);
    std::vector<Start> starts;
    // Minutes no check saw (the machine asleep, the program not running, the clock moved on)
    // whose alarms may still start.
    // Counted in real minutes: across a change to or from summer time, the wall clock jumps by
    // an hour that did not pass, or repeats one that did.
    const long long nowMoment = MinuteNumber(minute) - now.utcOffset;
    if (missedHours_ > 0 && lastChecked_ && nowMoment - *lastChecked_ > 1) {
        // Less than the limit late.
        const long long from = std::max(*lastChecked_ + 1, nowMoment - missedHours_ * 60LL + 1);
        if (from < nowMoment)
            StartMissed(rows, from, nowMoment - 1, nowMoment, starts);
    }
    // Also a clock set back: the minutes from here on were not checked at this time.
    lastChecked_ = nowMoment;
    lastCheckedOffset_ = now.utcOffset;

    const std::size_t count = rows.RowCount();
    const std::string timeNow = TimeText(now.hour, now.minute);
    const std::string weekdayToday = WeekdayText(now.date);
    const std::string dateToday = DateEntryText(now.date);
    const std::chrono::sys_days today{now.date};
    std::map<DayRow, int> dueThisWalk;

    long long due = 0;
    // From the last row up: removing row i moves only rows that were already visited.
    for (std::size_t i = count; i-- > 0;) {
        // Not used after its row is removed: the removal is the last step for a row.
        const AlarmRow& row = rows.RowAt(i);
        if (row.Schedule == kDailySchedule) {
            ++due;
            if (row.Time == timeNow)
                Launch(row, todayNumber, dueThisWalk, starts);
        } else if (row.Schedule.find("DAYS(") != std::string::npos) {
            for (std::string_view entry : TrimmedEntries(row.Schedule)) {
                if (entry != weekdayToday)
                    continue;
                ++due;
                if (row.Time == timeNow) {
                    Launch(row, todayNumber, dueThisWalk, starts);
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
                    Launch(row, todayNumber, dueThisWalk, starts);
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
    if (!starts.empty()) {
        // Kept before any process starts: a crash after a start never starts the row again.
        if (journal_ != nullptr)
            journal_->KeepRecord(Record());
        for (const Start& start : starts)
            launcher_.LaunchFile(start.file, start.openWith);
    }
    return result;
}

}  // namespace vantrel
