// The three lists in the registry: where they are kept, how they are read at start-up and
// written at Exit, and the guard that keeps a run from writing lists it never read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "core/registry_store.h"

namespace vantrel {

inline constexpr std::string_view kBaseKey = "Software\\Korvath\\Vantrel";
inline constexpr std::string_view kAlarmsKey = "Software\\Korvath\\Vantrel\\Alarms";
inline constexpr std::string_view kRecentKey = "Software\\Korvath\\Vantrel\\Recent";
inline constexpr std::string_view kDefaultsKey = "Software\\Korvath\\Vantrel\\Defaults";
inline constexpr std::string_view kOptionsKey = "Software\\Korvath\\Vantrel\\Options";
inline constexpr std::string_view kMissedAlarmsValue = "MissedAlarms";
inline constexpr std::string_view kMissedAlarmsHoursValue = "MissedAlarmsHours";
inline constexpr std::string_view kStateKey = "Software\\Korvath\\Vantrel\\State";
inline constexpr std::string_view kLastCheckValue = "LastCheck";
inline constexpr std::string_view kLaunchedValue = "Launched";

struct LoadResult {
    StoredLists lists;
    // Messages for the user, one box each, in this order.
    std::vector<std::string> reports;
    // The store could not be read: nothing was loaded, and no save may replace the stored
    // lists in this run.
    bool failed = false;
    // The failure was damage found in the store (DamagedStoreError).
    bool damaged = false;
};

// Reads the three lists, creating their keys when missing, with the missed-alarms option and the
// check's record. A value that cannot be read is
// skipped; one report names the first such value and tells how many there were. Never
// throws: a store that fails gives failed and a report.
LoadResult LoadSettings(RegistryStore& store);

// Writes the three lists in one transaction, so that afterwards each key holds exactly the
// values "0" to "N-1" of its list, listed in that order. On failure the stored lists stay as
// they were and Error "Failed to set data for '<value name or key path>'" is thrown (a
// DamagedStoreError when the store was found damaged).
void SaveSettings(RegistryStore& store, const StoredLists& lists);

// Writes the check's record alone, outside any transaction: the launches first and then the
// minute, each one write, so that a stop between them keeps every launch. Only what differs
// from the store is written. Throws what the store throws.
void SaveCheckRecord(RegistryStore& store, const CheckRecord& record);

// Writes the missed-alarms option alone, when it differs from the store's: the hours in force (0:
// off) and the hours chosen, which the store keeps beside them while the option is off.
void SaveMissedAlarms(RegistryStore& store, int hours, int chosenHours);

// A store opened for one load or one save, with what the opening had to tell the user (a
// damaged store moved aside, say).
struct OpenedStore {
    std::unique_ptr<RegistryStore> store;
    std::vector<std::string> reports;
    // For a store kept in a file: moves the damaged file aside once store has been released,
    // so that the next opening starts a new store, and gives the report that tells where it
    // went. Throws StoreError when it cannot. Empty where a store cannot be set aside.
    std::function<std::string()> setAside;
};
// Throws StoreError (or any std::exception) when the store cannot be reached.
using StoreOpener = std::function<OpenedStore()>;

struct SaveResult {
    // False when the save was refused because this run never read the stored lists.
    bool saved = false;
    std::vector<std::string> reports;
};

// The store as one run of the program sees it: loaded once at start-up, saved at Exit and at
// log-off, possibly more than once. A save replaces the stored lists only after a load of
// this run has read them: the lists in the windows are then the only copy, and saving lists
// that were never loaded would wipe what the store holds.
class SettingsSession {
  public:
    explicit SettingsSession(StoreOpener open) : open_(std::move(open)) {}

    // Keeps every save of this run from replacing the stored lists, for a reason found before
    // the load (this copy could not make sure it is the only one using the store). The load
    // still reads the lists, and its first report tells the reason.
    void BlockSaves(std::string reason);

    LoadResult Load();

    // Throws Error("Failed to set data for '...'") when the save failed; the stored lists are
    // then whole and a later save may be tried.
    SaveResult Save(const StoredLists& lists);

    // Keeps the check's record between saves (before an alarm's process starts). Nothing when
    // saves are blocked. Throws (Error) when the store cannot take it.
    void KeepRecord(const CheckRecord& record);
    // Keeps the missed-alarms option as soon as it is set. Nothing when saves are blocked.
    // Throws (Error) when the store cannot take it.
    void KeepMissedAlarms(int hours, int chosenHours);

    bool SavesBlocked() const { return state_ != State::Loaded || !blockedFor_.empty(); }

  private:
    // A failed load blocks the saves for the rest of the run, even when a later load works.
    enum class State { NotLoaded, Loaded, LoadFailed };

    StoreOpener open_;
    State state_ = State::NotLoaded;
    std::string blockedFor_;  // why saves are blocked whatever the load does; empty: they are not
};

}  // namespace vantrel
