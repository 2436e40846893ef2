#include "core/settings_store.h"

#include <algorithm>
#include <optional>

#include "core/alarm_row.h"

namespace vantrel {

namespace {

// The names a save gives: decimal indexes without sign or leading zeros, so each index has
// exactly one name.
bool IsIndexName(std::string_view name) {
    if (name.empty() || (name.size() > 1 && name[0] == '0')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Index names of any length compare as numbers: the shorter is the smaller, and names of one
// length compare digit by digit.
bool IndexLess(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// A key's values load with the index names in numeric order first and the others after them
// as the store lists them, so every platform reads the same lists from the same values
// whatever order its store keeps them in. Whether the value named a loads before the one
// named b, b being listed before a.
bool LoadsBefore(std::string_view a, std::string_view b) {
    return IsIndexName(a) && (!IsIndexName(b) || IndexLess(a, b));
}

// Whether name is one of "0" to "count - 1".
bool IsIndexBelow(std::string_view name, std::size_t count) {
    return IsIndexName(name) && IndexLess(name, std::to_string(count));
}

// The index an index name stands for.
std::size_t IndexOf(std::string_view name) {
    std::size_t index = 0;
    for (char c : name) {
        index = index * 10 + static_cast<std::size_t>(c - '0');
    }
    return index;
}

std::string AlarmRecord(const AlarmRow& row) {
    std::string text;
    text.reserve(row.Schedule.size() + row.Time.size() + row.File.size() + row.OpenWith.size() + 4);
    for (const std::string* cell : {&row.Schedule, &row.Time, &row.File, &row.OpenWith}) {
        text += *cell;
        text += '|';
    }
    return text;
}

AlarmRow AlarmFromRecord(std::string_view text) {
    return {GetField(text, 0, '|'), GetField(text, 1, '|'), GetField(text, 2, '|'),
            GetField(text, 3, '|')};
}

std::string DefaultsRecord(const DefaultsRow& row) {
    return row.Ext + '|' + row.App + '|';
}

DefaultsRow DefaultsFromRecord(std::string_view text) {
    return {GetField(text, 0, '|'), GetField(text, 1, '|')};
}

const std::string& RecentRecord(const std::string& item) {
    return item;
}

struct Unreadable {
    std::string first;
    std::size_t count = 0;
};

// Reads the key's values into list, each made an entry by convert, in load order. A key the
// program saved comes in that order already, so a large one is read straight into the list.
template <class Item, class Convert>
void LoadKey(RegistryStore& store, std::string_view path, Unreadable& unreadable,
             std::vector<Item>& list, Convert convert) {
    // A key that cannot be opened leaves its stored values unread, and a later save would
    // replace them: that is a store that cannot be loaded.
    if (!store.OpenKey(path)) {
        throw StoreError("the key '" + std::string(path) + "' cannot be opened");
    }
    std::vector<std::string> names;  // of the entries in list, as listed
    // Room for the whole key at once: a list of many thousands grown step by step would be
    // copied and faulted in again at each step, a good part of a large start.
    const std::size_t expected = store.ValueCountHint();
    list.reserve(list.size() + expected);
    names.reserve(expected);
    bool inOrder = true;
    Unreadable skipped;  // the first in load order, for the report
    std::string skippedName;
    store.ReadValues([&](StoredValue& value) {
        if (value.unreadable) {
            if (skipped.count++ == 0 || LoadsBefore(value.name, skippedName)) {
                skipped.first = std::move(*value.unreadable);
                skippedName = value.name;
            }
            return;
        }
        if (!names.empty() && LoadsBefore(value.name, names.back())) {
            inOrder = false;
        }
        names.push_back(value.name);
        list.push_back(convert(value.text));
    });
    store.CloseKey();
    if (skipped.count > 0) {
        if (unreadable.count == 0) {
            unreadable.first = std::move(skipped.first);
        }
        unreadable.count += skipped.count;
    }
    if (!inOrder) {
        std::vector<std::size_t> order(names.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return LoadsBefore(names[a], names[b]);
        });
        std::vector<Item> sorted;
        sorted.reserve(list.size());
        for (std::size_t i : order) {
            sorted.push_back(std::move(list[i]));
        }
        list = std::move(sorted);
    }
}

LoadResult FailedLoad(const char* why) {
    LoadResult result;
    result.failed = true;
    result.reports.push_back(
        std::string("The alarms, recent files and open-with defaults could not be loaded: ") + why +
        ". Nothing will be saved until the next start");
    return result;
}

std::string UnreadableReport(const Unreadable& unreadable) {
    return unreadable.first + ". " +
           (unreadable.count == 1
                ? std::string("1 unreadable value was skipped")
                : std::to_string(unreadable.count) + " unreadable values were skipped");
}

// Writes the list as the values "0" upward and deletes every other value of the key. The key
// is read once and only what differs is written: a value overwritten in place keeps its
// place, so an unchanged entry costs no write. Should the index values the key keeps not be
// listed as "0", "1", ... (values created in another order before), they are written anew in
// order, so whoever reads the key sees "0" to "N-1". at follows the value or key being
// written, for the failure message.
template <class List, class Record>
void WriteKey(RegistryStore& store, std::string_view path, const List& list, Record record,
              std::string& at) {
    at = path;
    if (!store.OpenKey(path)) {
        throw StoreError("the key cannot be opened");
    }
    // What the key holds, as little of it as the save needs: the names, and whether each
    // already holds its entry exactly as a write would leave it.
    struct Held {
        std::string name;
        bool same = false;
    };
    std::vector<Held> stored;
    store.ReadValues([&](StoredValue& value) {
        Held held{std::move(value.name)};
        if (value.asWritten && IsIndexBelow(held.name, list.size())) {
            held.same = value.text == record(list[IndexOf(held.name)]);
        }
        stored.push_back(std::move(held));
    });
    // The values that stay, in the key's order; values written later are listed after them.
    std::vector<const Held*> kept;
    for (const Held& value : stored) {
        if (IsIndexBelow(value.name, list.size())) {
            kept.push_back(&value);
        } else {
            at = value.name;
            store.DeleteValue(value.name);
        }
    }
    bool inOrder = true;
    for (std::size_t i = 0; i < kept.size() && inOrder; ++i) {
        inOrder = kept[i]->name == std::to_string(i);
    }
    if (!inOrder) {
        for (const Held* value : kept) {
            at = value->name;
            store.DeleteValue(value->name);
        }
        kept.clear();
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i < kept.size() && kept[i]->same) {
            continue;
        }
        at = std::to_string(i);
        store.WriteString(at, record(list[i]));
    }
    at = path;
    store.CloseKey();
}

// The key's one value as text; none when it cannot be read, with the reason in why.
std::optional<std::string> ReadOne(RegistryStore& store, std::string_view name, std::string* why) {
    try {
        return store.ReadString(name);
    } catch (const UnreadableValueError& e) {
        if (why != nullptr)
            *why = e.what();
        return std::nullopt;
    }
}

void OpenOrFail(RegistryStore& store, std::string_view path) {
    if (!store.OpenKey(path)) {
        throw StoreError("the key '" + std::string(path) + "' cannot be opened");
    }
}

// The hours one value of the option reads as: absent or empty is 0. A value that cannot be read,
// or whose text is not such a number, gives none and counts as one unreadable value.
std::optional<int> LoadHours(RegistryStore& store, std::string_view name, Unreadable& unreadable) {
    std::string why;
    const std::optional<std::string> text = ReadOne(store, name, &why);
    std::optional<int> hours;
    if (text) {
        hours = text->empty() ? std::optional<int>(0) : ParseMissedHours(*text);
        if (!hours)
            why = "'" + *text + "' is not a number of hours for '" + std::string(name) + "'";
    }
    if (!hours && unreadable.count++ == 0)
        unreadable.first = why;
    return hours;
}

// The hours kept beside the switch while it is off; none chosen (absent, 0, unreadable) is the
// default.
int ChosenHours(std::optional<int> stored) {
    return stored.value_or(0) > 0 ? *stored : kDefaultMissedHours;
}

// The option: MissedAlarms is the switch with its hours, as every store has had it (absent, 0 or
// unreadable: off); MissedAlarmsHours keeps the hours chosen while the switch is off.
void LoadMissedAlarms(RegistryStore& store, Unreadable& unreadable, StoredLists& lists) {
    // Absent until the option is first set: off.
    if (!store.OpenExistingKey(kOptionsKey))
        return;
    const int hours = LoadHours(store, kMissedAlarmsValue, unreadable).value_or(0);
    const std::optional<int> chosen = LoadHours(store, kMissedAlarmsHoursValue, unreadable);
    store.CloseKey();
    lists.MissedAlarms = hours;
    lists.MissedAlarmsHours = hours > 0 ? hours : ChosenHours(chosen);
}

CheckRecord LoadCheckRecord(RegistryStore& store) {
    // The program's own bookkeeping: what cannot be read is as if it were not there, and the
    // next launch or save writes it anew.
    CheckRecord record;
    if (!store.OpenExistingKey(kStateKey))
        return record;
    if (const std::optional<std::string> text = ReadOne(store, kLastCheckValue, nullptr))
        record.lastCheck = ParseLastCheck(*text);
    if (const std::optional<std::string> text = ReadOne(store, kLaunchedValue, nullptr))
        record.launched = ParseLaunched(*text);
    store.CloseKey();
    return record;
}

// Writes the value unless it already reads as text.
void WriteIfDifferent(RegistryStore& store, std::string_view name, const std::string& text,
                      std::string& at) {
    const std::optional<std::string> stored = ReadOne(store, name, nullptr);
    if (stored && *stored == text)
        return;
    at = name;
    store.WriteString(name, text);
}

void WriteMissedAlarms(RegistryStore& store, int hours, int chosenHours, std::string& at) {
    at = kOptionsKey;
    // While the option is on its hours are the ones chosen, and the switch holds them.
    const bool keepChosen = hours == 0 && chosenHours != kDefaultMissedHours;
    // Off with the default hours and no key yet: nothing to write.
    if (hours == 0 && !keepChosen) {
        if (!store.OpenExistingKey(kOptionsKey))
            return;
    } else {
        OpenOrFail(store, kOptionsKey);
    }
    // A value that reads as the hours there are stays as it is, also one the option cannot read
    // (it counts as off while the option is off, and as the default hours beside it).
    const auto reads = [&store](std::string_view name) -> std::optional<int> {
        const std::optional<std::string> stored = ReadOne(store, name, nullptr);
        if (!stored)
            return std::nullopt;
        return stored->empty() ? std::optional<int>(0) : ParseMissedHours(*stored);
    };
    if (reads(kMissedAlarmsValue).value_or(0) != hours) {
        at = kMissedAlarmsValue;
        store.WriteString(kMissedAlarmsValue, std::to_string(hours));
    }
    if (hours == 0 && ChosenHours(reads(kMissedAlarmsHoursValue)) != chosenHours) {
        at = kMissedAlarmsHoursValue;
        store.WriteString(kMissedAlarmsHoursValue, std::to_string(chosenHours));
    }
    at = kOptionsKey;
    store.CloseKey();
}

void WriteCheckRecord(RegistryStore& store, const CheckRecord& record, std::string& at) {
    if (!record.lastCheck && record.launched.empty())
        return;
    at = kStateKey;
    OpenOrFail(store, kStateKey);
    WriteIfDifferent(store, kLaunchedValue, LaunchedText(record.launched), at);
    if (record.lastCheck)
        WriteIfDifferent(store, kLastCheckValue, LastCheckText(*record.lastCheck), at);
    at = kStateKey;
    store.CloseKey();
}

}  // namespace

LoadResult LoadSettings(RegistryStore& store) {
    LoadResult result;
    Unreadable unreadable;
    try {
        store.BeginTransaction();
        LoadKey(store, kAlarmsKey, unreadable, result.lists.Alarms, AlarmFromRecord);
        LoadKey(store, kRecentKey, unreadable, result.lists.Recent,
                [](const std::string& text) { return text; });
        LoadKey(store, kDefaultsKey, unreadable, result.lists.Defaults, DefaultsFromRecord);
        LoadMissedAlarms(store, unreadable, result.lists);
        result.lists.State = LoadCheckRecord(store);
        store.CommitTransaction();
    } catch (const DamagedStoreError& e) {
        store.RollbackTransaction();
        LoadResult failed = FailedLoad(e.what());
        failed.damaged = true;
        return failed;
    } catch (const std::exception& e) {
        store.RollbackTransaction();
        return FailedLoad(e.what());
    }
    if (unreadable.count > 0) {
        result.reports.push_back(UnreadableReport(unreadable));
    }
    return result;
}

void SaveSettings(RegistryStore& store, const StoredLists& lists) {
    std::string at(kBaseKey);
    try {
        store.BeginTransaction();
        // All three keys are rewritten in place. Emptying the alarms key first would give the
        // same values, but an unchanged alarm overwritten in place costs the store no write.
        WriteKey(store, kAlarmsKey, lists.Alarms, AlarmRecord, at);
        WriteKey(store, kRecentKey, lists.Recent, RecentRecord, at);
        WriteKey(store, kDefaultsKey, lists.Defaults, DefaultsRecord, at);
        WriteMissedAlarms(store, lists.MissedAlarms, lists.MissedAlarmsHours, at);
        WriteCheckRecord(store, lists.State, at);
        at = kBaseKey;
        store.CommitTransaction();
    } catch (const DamagedStoreError&) {
        store.RollbackTransaction();
        throw DamagedStoreError("Failed to set data for '" + at + "'");
    } catch (const std::exception&) {
        store.RollbackTransaction();
        throw Error("Failed to set data for '" + at + "'");
    }
}

void SaveCheckRecord(RegistryStore& store, const CheckRecord& record) {
    std::string at;
    WriteCheckRecord(store, record, at);
}

void SaveMissedAlarms(RegistryStore& store, int hours, int chosenHours) {
    std::string at;
    WriteMissedAlarms(store, hours, chosenHours, at);
}

void SettingsSession::BlockSaves(std::string reason) {
    blockedFor_ = std::move(reason);
}

LoadResult SettingsSession::Load() {
    LoadResult result;
    std::vector<std::string> openingReports;
    try {
        OpenedStore opened = open_();
        openingReports = std::move(opened.reports);
        result = LoadSettings(*opened.store);
        // A copy that may not write the store (another copy may be using it) leaves even a
        // damaged file where it is.
        if (result.damaged && opened.setAside && blockedFor_.empty()) {
            // Damage found past the file's first page is treated as damage at its start: the
            // file is kept aside for the user and the run goes on with a new store.
            opened.store.reset();
            openingReports.push_back(opened.setAside());
            OpenedStore fresh = open_();
            openingReports.insert(openingReports.end(), fresh.reports.begin(), fresh.reports.end());
            result = LoadSettings(*fresh.store);
        }
    } catch (const std::exception& e) {
        result = FailedLoad(e.what());
    }
    result.reports.insert(result.reports.begin(), openingReports.begin(), openingReports.end());
    if (!blockedFor_.empty()) {
        result.reports.insert(result.reports.begin(),
                              blockedFor_ +
                                  ". The alarms run, but nothing will be saved until "
                                  "the next start");
    }
    if (result.failed) {
        state_ = State::LoadFailed;
    } else if (state_ == State::NotLoaded) {
        state_ = State::Loaded;
    }
    return result;
}

void SettingsSession::KeepRecord(const CheckRecord& record) {
    if (SavesBlocked())
        return;
    OpenedStore opened;
    try {
        opened = open_();
        SaveCheckRecord(*opened.store, record);
    } catch (const std::exception& e) {
        throw Error(std::string("the record of the launches was not kept: ") + e.what());
    }
}

void SettingsSession::KeepMissedAlarms(int hours, int chosenHours) {
    if (SavesBlocked())
        return;
    try {
        OpenedStore opened = open_();
        SaveMissedAlarms(*opened.store, hours, chosenHours);
    } catch (const std::exception& e) {
        throw Error(std::string("the missed-alarms setting was not kept: ") + e.what());
    }
}

SaveResult SettingsSession::Save(const StoredLists& lists) {
    SaveResult result;
    if (SavesBlocked()) {
        result.reports.push_back(
            !blockedFor_.empty() ? "The lists were not saved: " + blockedFor_
            : state_ == State::LoadFailed
                ? "The lists were not saved, because they could not be loaded at start-up"
                : "The lists were not saved, because they were not loaded in this run");
        return result;
    }
    OpenedStore opened;
    try {
        opened = open_();
    } catch (const std::exception&) {
        throw Error("Failed to set data for '" + std::string(kBaseKey) + "'");
    }
    result.reports = std::move(opened.reports);
    try {
        SaveSettings(*opened.store, lists);
    } catch (const DamagedStoreError&) {
        if (!opened.setAside) {
            throw;
        }
        // The lists of this run are whole in the windows: they go into a new store, and the
        // damaged file is kept aside.
        opened.store.reset();
        OpenedStore fresh;
        try {
            result.reports.push_back(opened.setAside());
            fresh = open_();
        } catch (const std::exception&) {
            throw Error("Failed to set data for '" + std::string(kBaseKey) + "'");
        }
        result.reports.insert(result.reports.end(), fresh.reports.begin(), fresh.reports.end());
        SaveSettings(*fresh.store, lists);
    }
    result.saved = true;
    return result;
}

}  // namespace vantrel
