// The load and the save of the three lists, over a registry kept in memory.
#include <gtest/gtest.h>

#include "core/settings_store.h"
#include "support/memory_registry_store.h"

using namespace vantrel;

namespace vantrel {
// googletest finds PrintTo through the namespace of its argument, so both overloads stand in
// vantrel and not in the unnamed namespace below.
void PrintTo(const MemoryRegistryStore::Value& v, std::ostream* os) {
    *os << "{" << v.name << ", type " << v.type << ", \"" << v.data << "\"}";
}
// Reuses the overload for values, so a failed comparison of whole stores shows the name, type and
// data of each value and not raw bytes.
void PrintTo(const MemoryRegistryStore::Key& k, std::ostream* os) {
    *os << k.path << " {";
    for (const MemoryRegistryStore::Value& v : k.values) {
        PrintTo(v, os);
    }
    *os << "}";
}
}  // namespace vantrel

namespace {

using Value = MemoryRegistryStore::Value;
using Key = MemoryRegistryStore::Key;
using Op = MemoryRegistryStore::Op;

// Held as std::string because the tests join them with + into expected messages and copy them into
// Key and Case entries.
const std::string kAlarms(kAlarmsKey);
const std::string kRecent(kRecentKey);
const std::string kDefaults(kDefaultsKey);

// Makes a value of type kRegSz, the type a save is expected to write, so the same helper serves
// for seeding a store and for the expected result.
Value Text(std::string name, std::string data) {
    return {std::move(name), kRegSz, std::move(data)};
}

// Seeds the values in the order given, each a text value named by its position.
void SeedTexts(MemoryRegistryStore& store, const std::string& key,
               const std::vector<std::string>& texts) {
    // The key is seeded by itself first, since the loop below does nothing when there are no
    // texts.
    store.SeedKey(key);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        store.Seed(key, Text(std::to_string(i), texts[i]));
    }
}

// Covers the three schedule forms and three kinds of open-with text: a program, ? and Self. The
// options and the check record keep their defaults, so saving these lists into an empty store
// makes only the three list keys. The failure tests below count on the sizes 3, 2 and 2 when they
// shorten or lengthen a list.
StoredLists SomeLists() {
    StoredLists lists;
    lists.Alarms = {{"DAILY", "07:30:AM", "/home/u/wake.mp3", "/usr/bin/mpv"},
                    {"DAYS(Sun, Sat)", "09:15:AM", "/home/u/news.ogg", "?"},
                    {"DATES(05/03/2025)", "12:00:PM", "/home/u/run.sh", "Self"}};
    lists.Recent = {"/home/u/wake.mp3", "/home/u/news.ogg"};
    lists.Defaults = {{".mp3", "/usr/bin/mpv"}, {".ogg", "/usr/bin/vlc"}};
    return lists;
}

// Keeps the order in which the store returned the values, so a comparison checks their order as
// well as their names.
std::vector<std::string> Names(const std::vector<Value>& values) {
    std::vector<std::string> names;
    for (const Value& v : values)
        names.push_back(v.name);
    return names;
}

}  // namespace

// The load itself writes here: an empty store gets the three list keys. The options and the check
// record get no key until there is something to keep in them.
TEST(SettingsLoad, FirstStartCreatesTheThreeKeysEmptyAndNothingElse) {
    MemoryRegistryStore store;
    LoadResult r = LoadSettings(store);
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(r.lists, StoredLists{});
    std::vector<Key> want = {{kAlarms, {}}, {kRecent, {}}, {kDefaults, {}}};
    EXPECT_EQ(store.Keys(), want);
}

// A field counts only when a bar closes it. DAILY|07:30:AM|/a.mp3|/usr/bin/mpv therefore loads
// with an empty fourth field, and .txt without a bar gives two empty fields. Missing fields are
// empty, and those past the fourth, or past the second for the defaults, are dropped. No text is
// refused, not even the empty one, so the number of rows equals the number of values.
TEST(SettingsLoad, SplitsRecordsIntoTheirFields) {
    struct AlarmCase {
        std::string text;
        AlarmRow want;
    } alarms[] = {
        {"DAILY|07:30:AM|C:\\Music\\wake.mp3|C:\\Player\\play.exe|",
         {"DAILY", "07:30:AM", "C:\\Music\\wake.mp3", "C:\\Player\\play.exe"}},
        {"DAILY|07:30:AM|", {"DAILY", "07:30:AM", "", ""}},
        {"DAILY|07:30:AM|/a.mp3|/usr/bin/mpv", {"DAILY", "07:30:AM", "/a.mp3", ""}},
        {"", {"", "", "", ""}},
        {"a|b|c|d|e|f|", {"a", "b", "c", "d"}},
        {"||x||", {"", "", "x", ""}},
    };
    struct DefaultsCase {
        std::string text;
        DefaultsRow want;
    } defaults[] = {
        {".txt|/usr/bin/gedit|", {".txt", "/usr/bin/gedit"}},
        {".txt|/usr/bin/gedit", {".txt", ""}},
        {".txt", {"", ""}},
        {"", {"", ""}},
        {".a|b|c|", {".a", "b"}},
    };
    // A recent item is its whole text: never split.
    std::vector<std::string> recent = {"/a|b|c", "", " padded "};

    MemoryRegistryStore store;
    std::vector<std::string> alarmTexts, defaultsTexts;
    for (const AlarmCase& c : alarms)
        alarmTexts.push_back(c.text);
    for (const DefaultsCase& c : defaults)
        defaultsTexts.push_back(c.text);
    // SeedTexts names the values 0, 1, 2 and so on, so the load's numeric order is the table's
    // order and row i can be compared with case i.
    SeedTexts(store, kAlarms, alarmTexts);
    SeedTexts(store, kRecent, recent);
    SeedTexts(store, kDefaults, defaultsTexts);

    LoadResult r = LoadSettings(store);
    ASSERT_FALSE(r.failed);
    // ASSERT and not EXPECT, because the loop below indexes the loaded rows by the table's length
    // and would read past the end of a shorter list.
    ASSERT_EQ(r.lists.Alarms.size(), std::size(alarms));
    for (std::size_t i = 0; i < std::size(alarms); ++i) {
        EXPECT_EQ(r.lists.Alarms[i], alarms[i].want) << alarms[i].text;
    }
    ASSERT_EQ(r.lists.Defaults.size(), std::size(defaults));
    for (std::size_t i = 0; i < std::size(defaults); ++i) {
        EXPECT_EQ(r.lists.Defaults[i], defaults[i].want) << defaults[i].text;
    }
    EXPECT_EQ(r.lists.Recent, recent);
}

// Three rules decide a value: no data reads as the empty text whatever the type; the two text
// types are cut at the first NUL, so the five bytes ab, NUL, cd give ab; data of another type is
// unreadable. The lengths passed to std::string are needed, as its constructor from a pointer
// alone would stop at the first NUL.
TEST(SettingsLoad, ReadsValuesAsTextByTheirType) {
    struct Case {
        std::uint32_t type;
        std::string data;
        std::optional<std::string> want;  // none: the value is unreadable
    } cases[] = {
        {kRegSz, "/home/u/a.mp3", "/home/u/a.mp3"},
        {kRegExpandSz, "$HOME/%USERPROFILE%", "$HOME/%USERPROFILE%"},  // never expanded
        {kRegSz, std::string("ab\0cd", 5), "ab"},
        {kRegSz, std::string("\0", 1), ""},
        {kRegDword, "", ""},  // no data reads as the empty text, whatever the type
        {kRegBinary, "", ""},
        {kRegDword, std::string("\x01\0\0\0", 4), std::nullopt},
        {kRegBinary, "abc", std::nullopt},
        {kRegMultiSz, std::string("a\0b\0\0", 5), std::nullopt},
        {0, "abc", std::nullopt},
    };
    for (const Case& c : cases) {
        // A new store for each case keeps the count in the report at one.
        MemoryRegistryStore store;
        store.Seed(kRecent, {"0", c.type, c.data});
        LoadResult r = LoadSettings(store);
        if (c.want) {
            EXPECT_EQ(r.lists.Recent, std::vector<std::string>{*c.want}) << "type " << c.type;
            EXPECT_TRUE(r.reports.empty());
        } else {
            EXPECT_TRUE(r.lists.Recent.empty()) << "type " << c.type;
            EXPECT_EQ(r.reports, std::vector<std::string>{
                                     "Invalid data type for '0'. 1 unreadable value was skipped"});
        }
        // Holds for both branches: an unreadable value is skipped and reported, but it does not
        // make the load a failed one, which would block saving.
        EXPECT_FALSE(r.failed);
    }
}

// Rule 4, the load: whatever order the store keeps, the numbered values come first in
// numeric order.
TEST(SettingsLoad, TakesNumberedValuesInNumericOrderThenTheOthersAsListed) {
    // Only a plain decimal name counts as a number, so 01, -3, +4 and the empty name stay with the
    // others in the order listed. 18446744073709551616 is 2 to the 64th, one more than an unsigned
    // 64-bit integer holds. It was seeded after x but must load before it and after 10, so a
    // conversion that overflows or gives up would break this order.
    MemoryRegistryStore store;
    for (const char* name :
         {"x", "10", "1", "18446744073709551616", "2", "01", "0", "Y", "9", "-3", "+4", ""}) {
        store.Seed(kRecent, Text(name, std::string("item ") + name));
    }
    LoadResult r = LoadSettings(store);
    std::vector<std::string> want = {
        "item 0", "item 1",  "item 2", "item 9",  "item 10", "item 18446744073709551616",
        "item x", "item 01", "item Y", "item -3", "item +4", "item "};
    EXPECT_EQ(r.lists.Recent, want);
}

TEST(SettingsLoad, LoadsValuesCreatedOutOfOrderByTheirNumbers) {
    MemoryRegistryStore store;
    store.Seed(kAlarms, Text("1", "DAILY|08:00:AM|/b|?|"));
    store.Seed(kAlarms, Text("0", "DAILY|07:00:AM|/a|?|"));
    LoadResult r = LoadSettings(store);
    ASSERT_EQ(r.lists.Alarms.size(), 2u);
    EXPECT_EQ(r.lists.Alarms[0].File, "/a");
    EXPECT_EQ(r.lists.Alarms[1].File, "/b");
}

// Rule 6, unreadable values: the load goes on past them and tells once.
TEST(SettingsLoad, SkipsUnreadableValuesAndReportsTheFirstWithTheirCount) {
    // Two keys hold one unreadable value each, yet there is a single report. It names 1, the one
    // among the alarms, because the alarms are read before the recent files, and its count of 2
    // runs over both keys.
    MemoryRegistryStore store;
    store.Seed(kAlarms, Text("0", "DAILY|07:00:AM|/a|?|"));
    store.Seed(kAlarms, {"1", kRegDword, std::string("\x05\0\0\0", 4)});
    store.Seed(kAlarms, Text("2", "DAILY|09:00:AM|/c|?|"));
    store.Seed(kRecent, {"0", kRegBinary, "\x01"});
    store.Seed(kRecent, Text("1", "/c"));
    store.Seed(kDefaults, Text("0", ".mp3|/usr/bin/mpv|"));

    LoadResult r = LoadSettings(store);
    EXPECT_FALSE(r.failed);
    StoredLists want;
    want.Alarms = {{"DAILY", "07:00:AM", "/a", "?"}, {"DAILY", "09:00:AM", "/c", "?"}};
    want.Recent = {"/c"};
    want.Defaults = {{".mp3", "/usr/bin/mpv"}};
    EXPECT_EQ(r.lists, want);
    EXPECT_EQ(r.reports, std::vector<std::string>{
                             "Invalid data type for '1'. 2 unreadable values were skipped"});

    // Nothing readable is lost at the next save.
    SaveSettings(store, r.lists);
    // The save numbers the rows anew. Alarm /c moves from 2 to 1, over the unreadable value, and 2
    // goes away; recent /c moves from 1 to 0 in the same way. That is why the second load has
    // nothing to report.
    LoadResult again = LoadSettings(store);
    EXPECT_EQ(again.lists, want);
    EXPECT_TRUE(again.reports.empty());
}

// A key listed out of order loads in numeric order, and the report names the first
// unreadable value in that order, not in the order the store lists them.
TEST(SettingsLoad, AKeyListedOutOfOrderLoadsAndReportsInNumericOrder) {
    // In load order the recent values are 1, 2, 3, 7, 10, x, y. The unreadable ones are 3, 7 and
    // x, and value 0 of the defaults makes four. The report names 3 although x and 7 were seeded
    // earlier, and not the 0 of the defaults, since that key is read after the recent files.
    MemoryRegistryStore store;
    store.Seed(kRecent, {"x", kRegBinary, "\x01"});
    store.Seed(kRecent, Text("10", "/ten"));
    store.Seed(kRecent, {"7", kRegDword, std::string("\x05\0\0\0", 4)});
    store.Seed(kRecent, Text("y", "/y"));
    store.Seed(kRecent, {"3", kRegBinary, "\x02"});
    store.Seed(kRecent, Text("1", "/one"));
    store.Seed(kRecent, Text("2", "/two"));
    store.Seed(kDefaults, {"0", kRegBinary, "\x03"});

    LoadResult r = LoadSettings(store);
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.lists.Recent, (std::vector<std::string>{"/one", "/two", "/ten", "/y"}));
    EXPECT_EQ(r.reports, std::vector<std::string>{
                             "Invalid data type for '3'. 4 unreadable values were skipped"});
}

TEST(SettingsSave, WritesEachEntryAsATextValueNamedByItsIndex) {
    StoredLists lists;
    // Twelve entries take the names past 9, so 10 and 11 are checked to come after 9 and not after
    // 1, where sorting by text would put them.
    lists.Alarms.assign(12, {"DAILY", "07:30:AM", "C:\\Music\\wake.mp3", "C:\\Player\\play.exe"});
    // An entry with empty fields is still saved. Each field gets its closing bar, so four empty
    // fields become four bars and load back as the same row; leaving such a row out would shift
    // the numbers after it.
    lists.Alarms[11] = {"", "", "", ""};
    lists.Recent = {"C:\\Music\\wake.mp3", ""};
    lists.Defaults = {{".mp3", "C:\\Player\\play.exe"}, {"", ""}};
    MemoryRegistryStore store;
    SaveSettings(store, lists);

    std::vector<Value> alarms = store.ValuesOf(kAlarms);
    ASSERT_EQ(alarms.size(), 12u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(alarms[i], Text(std::to_string(i),
                                  "DAILY|07:30:AM|C:\\Music\\wake.mp3|C:\\Player\\play.exe|"));
    }
    EXPECT_EQ(alarms[11], Text("11", "||||"));
    EXPECT_EQ(store.ValuesOf(kRecent),
              (std::vector<Value>{Text("0", "C:\\Music\\wake.mp3"), Text("1", "")}));
    EXPECT_EQ(store.ValuesOf(kDefaults),
              (std::vector<Value>{Text("0", ".mp3|C:\\Player\\play.exe|"), Text("1", "||")}));
    // With the options and the check record at their defaults, the save makes no key for them.
    EXPECT_EQ(store.Keys().size(), 3u);
}

// Rule 4, the save: afterwards each key holds exactly its list.
TEST(SettingsSave, LeavesEachKeyWithExactlyTheValuesOfItsList) {
    // The values x and note have names a save does not write, so they show whether leftovers are
    // removed by comparing with the list and not just by counting up from its length.
    MemoryRegistryStore store;
    SeedTexts(store, kAlarms, {"DAILY|07:00:AM|/a|?|", "DAILY|08:00:AM|/b|?|"});
    store.Seed(kAlarms, Text("x", "DAILY|09:00:AM|/x|?|"));
    SeedTexts(store, kRecent, {"/r0", "/r1", "/r2", "/r3", "/r4"});
    store.Seed(kRecent, Text("note", "/r5"));
    SeedTexts(store, kDefaults, {".txt|/e|", ".mp3|/m|", ".avi|/v|"});

    LoadResult r = LoadSettings(store);
    ASSERT_EQ(r.lists.Recent.size(), 6u);
    // The loaded alarms are /a, /b and /x. Without the first, /b becomes 0 and /x becomes 1, so
    // the value named x must go although its row stays. In the defaults, dropping .mp3 moves .avi
    // from 2 to 1.
    r.lists.Alarms.erase(r.lists.Alarms.begin());
    r.lists.Recent.resize(2);
    r.lists.Defaults.erase(r.lists.Defaults.begin() + 1);
    SaveSettings(store, r.lists);

    EXPECT_EQ(Names(store.ValuesOf(kAlarms)), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(store.ValuesOf(kRecent), (std::vector<Value>{Text("0", "/r0"), Text("1", "/r1")}));
    EXPECT_EQ(store.ValuesOf(kDefaults),
              (std::vector<Value>{Text("0", ".txt|/e|"), Text("1", ".avi|/v|")}));
    std::vector<std::string> keys;
    for (const Key& k : store.Keys())
        keys.push_back(k.path);
    EXPECT_EQ(keys, (std::vector<std::string>{kAlarms, kRecent, kDefaults}));
    EXPECT_EQ(LoadSettings(store).lists, r.lists);

    // Emptied lists stay empty; the keys stay.
    SaveSettings(store, StoredLists{});
    // Emptying a list deletes the values and not the key, so each key is still there to be looked
    // at in this loop.
    for (const Key& k : store.Keys()) {
        EXPECT_TRUE(k.values.empty()) << k.path;
    }
    EXPECT_EQ(store.Keys().size(), 3u);
    EXPECT_EQ(LoadSettings(store).lists, StoredLists{});
}

TEST(SettingsStore, BytesSurviveALoadAndASaveUnchanged) {
    // These bytes are not valid UTF-8: FF never occurs in it, and C3 needs a continuation byte
    // where a bracket follows. A conversion or a check of the encoding on the way in or out would
    // change or refuse the path.
    const std::string high = "/home/u/Caf\xE9 \xFF\x80\xC3(.mp3";
    MemoryRegistryStore store;
    SeedTexts(store, kAlarms, {"DAILY|07:30:AM|" + high + "|/usr/bin/\xE9|"});
    SeedTexts(store, kRecent, {high});
    SeedTexts(store, kDefaults, {".\xE9\xFF|/opt/\xFF|"});
    // The seeded records close each field with a bar and are named from 0, which is the form a
    // save writes, so the values can be compared byte for byte afterwards.
    std::vector<Key> before = store.Keys();

    LoadResult r = LoadSettings(store);
    EXPECT_EQ(r.lists.Alarms.at(0).File, high);
    EXPECT_EQ(r.lists.Recent.at(0), high);
    EXPECT_EQ(r.lists.Defaults.at(0).Ext, ".\xE9\xFF");
    SaveSettings(store, r.lists);
    for (const Key& k : before) {
        EXPECT_EQ(store.ValuesOf(k.path), k.values) << k.path;
    }
}

// Rule 5: a save is all or nothing, and names where it failed.
TEST(SettingsSave, AFailedSaveLeavesThePreviousListsWholeAndNamesWhereItFailed) {
    // Each case refuses one operation, given by its kind, key and value name. A failure on a value
    // is reported with the value's name, a failure to open or list a key with the key, and a
    // failure to begin or commit with the path above the keys. Value 1 of the defaults has the
    // same text before and after, so its case also needs the save to write unchanged rows.
    struct Case {
        Op op;
        std::string key;
        std::string name;
        std::string message;
    } cases[] = {
        {Op::WriteString, kAlarms, "0", "Failed to set data for '0'"},
        {Op::WriteString, kDefaults, "1", "Failed to set data for '1'"},
        {Op::WriteString, kRecent, "2", "Failed to set data for '2'"},
        {Op::DeleteValue, kRecent, "3", "Failed to set data for '3'"},
        {Op::OpenKey, kRecent, "", "Failed to set data for '" + kRecent + "'"},
        {Op::GetValueNames, kDefaults, "", "Failed to set data for '" + kDefaults + "'"},
        {Op::CommitTransaction, "", "", "Failed to set data for 'Software\\Korvath\\Vantrel'"},
        {Op::BeginTransaction, "", "", "Failed to set data for 'Software\\Korvath\\Vantrel'"},
    };
    for (const Case& c : cases) {
        MemoryRegistryStore store;
        StoredLists old = SomeLists();
        // Five recent files shrink to the three set below, so the save has to delete values 3 and
        // 4. Without the longer old list the DeleteValue case would never meet its operation and
        // the save would succeed.
        old.Recent = {"/r0", "/r1", "/r2", "/r3", "/r4"};
        SaveSettings(store, old);
        std::vector<Key> before = store.Keys();

        StoredLists changed = SomeLists();
        changed.Alarms.pop_back();
        changed.Alarms[0].Time = "06:00:AM";
        changed.Recent = {"/n0", "/n1", "/n2"};
        changed.Defaults.push_back({".avi", "/usr/bin/vlc"});
        // Returning false makes the store refuse the operation. The lambda refers to c, so it must
        // not outlive this round of the loop; it is taken out again before the second save.
        store.allow = [&](Op op, std::string_view key, std::string_view name) {
            return !(op == c.op && key == c.key && name == c.name);
        };
        try {
            SaveSettings(store, changed);
            // ADD_FAILURE records the failure and goes on, so the store is still compared below
            // when no error was thrown.
            ADD_FAILURE() << c.message << ": the save did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Compares the whole store, so rows written before the refused step must have been undone.
        // In the commit case that is the entire save.
        EXPECT_EQ(store.Keys(), before) << c.message;

        // The program goes on, and the next save may succeed.
        store.allow = nullptr;
        SaveSettings(store, changed);
        EXPECT_EQ(LoadSettings(store).lists, changed) << c.message;
    }
}

TEST(SettingsSession, SavesTheListsItLoaded) {
    MemoryRegistryStore store;
    SaveSettings(store, SomeLists());
    SettingsSession session(OpenerOf(store));
    // A new session starts with saving blocked, and only a load that succeeds opens it. A program
    // that ends before loading therefore cannot replace the stored lists with its empty ones.
    EXPECT_TRUE(session.SavesBlocked());
    LoadResult r = session.Load();
    EXPECT_EQ(r.lists, SomeLists());
    EXPECT_FALSE(session.SavesBlocked());

    r.lists.Recent.push_back("/new");
    SaveResult s = session.Save(r.lists);
    EXPECT_TRUE(s.saved);
    EXPECT_TRUE(s.reports.empty());
    // A second save in the same run (log-off that did not happen, then Exit).
    r.lists.Recent.push_back("/newer");
    // Saving does not close the session: a later save simply replaces what the earlier one wrote.
    EXPECT_TRUE(session.Save(r.lists).saved);
    EXPECT_EQ(LoadSettings(store).lists, r.lists);
}

TEST(SettingsSession, RefusesToSaveListsItNeverLoaded) {
    MemoryRegistryStore store;
    SaveSettings(store, SomeLists());
    std::vector<Key> before = store.Keys();
    SettingsSession session(OpenerOf(store));
    // The refusal comes back as a result with one report and not as an exception. An error is
    // thrown only when a save was allowed and then failed, so a caller has to handle both.
    SaveResult s = session.Save(StoredLists{});
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(s.reports.size(), 1u);
    EXPECT_EQ(store.Keys(), before);
}

// Rule 6, a store that cannot be loaded: nothing loads, and nothing is saved in that run.
TEST(SettingsSession, ALoadThatFailsLoadsNothingAndBlocksEverySaveOfTheRun) {
    // The value name plays no part here, so a case refuses the operation on the whole key. The
    // commit case fails after the lists have been read, and still none of them may be handed out.
    struct Case {
        std::string what;
        Op op;
        std::string key;
    } cases[] = {
        {"listing the defaults fails", Op::GetValueNames, kDefaults},
        {"reading a recent item fails", Op::ReadString, kRecent},
        {"the alarms key cannot be opened", Op::OpenKey, kAlarms},
        {"the transaction cannot start", Op::BeginTransaction, ""},
        {"the transaction cannot end", Op::CommitTransaction, ""},
    };
    for (const Case& c : cases) {
        MemoryRegistryStore store;
        SaveSettings(store, SomeLists());
        std::vector<Key> before = store.Keys();
        store.allow = [&](Op op, std::string_view key, std::string_view) {
            return !(op == c.op && key == c.key);
        };
        SettingsSession session(OpenerOf(store));
        LoadResult r = session.Load();
        EXPECT_TRUE(r.failed) << c.what;
        // Lists read before the failure are dropped too. A half-loaded result would look like
        // lists the user had emptied.
        EXPECT_EQ(r.lists, StoredLists{}) << c.what;
        ASSERT_EQ(r.reports.size(), 1u) << c.what;
        EXPECT_NE(r.reports[0].find("could not be loaded"), std::string::npos) << r.reports[0];
        EXPECT_TRUE(session.SavesBlocked());

        // Even once the store works again, this run's lists never replace the stored ones.
        store.allow = nullptr;
        // This second load succeeds, yet the session stays blocked, because the first failure is
        // remembered for the rest of its life. Lifting the block here would let the single edited
        // alarm below replace the three stored ones.
        EXPECT_FALSE(session.Load().failed);
        StoredLists edited;
        edited.Alarms = {{"DAILY", "05:00:AM", "/only", "?"}};
        SaveResult s = session.Save(edited);
        EXPECT_FALSE(s.saved) << c.what;
        EXPECT_EQ(s.reports.size(), 1u);
        EXPECT_EQ(store.Keys(), before) << c.what;

        // The next run loads the stored lists as they were.
        EXPECT_EQ(SettingsSession(OpenerOf(store)).Load().lists, SomeLists()) << c.what;
    }
}

TEST(SettingsSession, AStoreThatCannotBeReachedIsALoadThatFails) {
    int opened = 0;
    // The return type is written out because the body only throws, and the compiler would
    // otherwise deduce void.
    SettingsSession session([&]() -> OpenedStore {
        ++opened;
        throw StoreError("/home/u/.config/Korvath/Vantrel/store.sqlite: database is locked");
    });
    LoadResult r = session.Load();
    EXPECT_TRUE(r.failed);
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_NE(r.reports[0].find("database is locked"), std::string::npos) << r.reports[0];
    EXPECT_FALSE(session.Save(SomeLists()).saved);
    // Only the load called the opener. The save was refused before it tried to reach the store.
    EXPECT_EQ(opened, 1);
}

TEST(SettingsSession, AStoreThatCannotBeOpenedForASaveFailsTheSave) {
    MemoryRegistryStore store;
    bool reachable = true;
    StoreOpener inner = OpenerOf(store);
    // The lambda refers to reachable, so changing the variable between calls decides whether the
    // next opening works.
    SettingsSession session([&] {
        if (!reachable)
            throw StoreError("unable to open database file");
        return inner();
    });
    session.Load();
    reachable = false;
    try {
        session.Save(SomeLists());
        ADD_FAILURE() << "the save did not fail";
    } catch (const Error& e) {
        // The opener's own text is replaced: a failed opening reads like a failed begin or commit,
        // naming the path above the keys.
        EXPECT_EQ(std::string(e.what()), "Failed to set data for 'Software\\Korvath\\Vantrel'");
    }
    reachable = true;
    // Unlike a failed load, a failed save does not block the session, so the lists can be saved
    // once the store is back.
    EXPECT_TRUE(session.Save(SomeLists()).saved);
}

TEST(SettingsSession, WhatTheOpeningReportsComesFirst) {
    MemoryRegistryStore store;
    store.Seed(kRecent, {"0", kRegDword, "\x01"});
    StoreOpener inner = OpenerOf(store);
    SettingsSession session([&] {
        OpenedStore opened = inner();
        // The note is added at each opening. It appears again in the result of the save below
        // because the session opens the store anew for every load and save.
        opened.reports.push_back("moved aside");
        return opened;
    });
    LoadResult r = session.Load();
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.reports,
              (std::vector<std::string>{
                  "moved aside", "Invalid data type for '0'. 1 unreadable value was skipped"}));
    SaveResult s = session.Save(r.lists);
    EXPECT_TRUE(s.saved);
    EXPECT_EQ(s.reports, std::vector<std::string>{"moved aside"});
}

// A copy that cannot make sure it is the only one using the store still reads the lists, so
// its alarms run, but never writes them.
TEST(SettingsSession, SavesBlockedBeforeTheLoadStillLoadAndSayWhy) {
    MemoryRegistryStore store;
    SaveSettings(store, SomeLists());
    const std::vector<Key> before = store.Keys();
    SettingsSession session(OpenerOf(store));
    // The reason given here is put in front of the fixed sentence about alarms and saving, and
    // reported by the load.
    session.BlockSaves("Cannot open the lock file '/x/vantrel.lock': Permission denied");
    LoadResult r = session.Load();
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.lists, SomeLists());
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(r.reports[0],
              "Cannot open the lock file '/x/vantrel.lock': Permission denied. The alarms run, "
              "but nothing will be saved until the next start");
    // The load succeeded and still did not lift this block, unlike the one a new session starts
    // with. The empty lists passed below would otherwise clear the stored ones.
    EXPECT_TRUE(session.SavesBlocked());
    SaveResult s = session.Save(StoredLists{});
    EXPECT_FALSE(s.saved);
    EXPECT_EQ(store.Keys(), before);
}

// The missed-alarms option: decimal hours in one text value of its own key; absent or "0" is
// off, and a value that is not a number counts as off and is told like any unreadable value.
TEST(SettingsLoad, MissedAlarmsOptionIsReadAsHours) {
    const std::string options(kOptionsKey), name(kMissedAlarmsValue);
    struct Case {
        std::optional<Value> stored;
        int hours;
        std::vector<std::string> reports;
    };
    // 48 is cut to 24, the upper limit, without a report. The empty text is off and also silent,
    // while two and the binary number are off with a report, each worded for what was wrong.
    const Case cases[] = {
        {std::nullopt, 0, {}},
        {Text(name, "0"), 0, {}},
        {Text(name, "3"), 3, {}},
        {Text(name, "48"), 24, {}},
        {Text(name, ""), 0, {}},
        {Text(name, "two"),
         0,
         {"'two' is not a number of hours for 'MissedAlarms'. 1 unreadable value was skipped"}},
        {Value{name, kRegDword, std::string("\x03\0\0\0", 4)},
         0,
         {"Invalid data type for 'MissedAlarms'. 1 unreadable value was skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored->data : "absent");
        MemoryRegistryStore store;
        if (c.stored)
            store.Seed(options, *c.stored);
        LoadResult r = LoadSettings(store);
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.lists.MissedAlarms, c.hours);
        EXPECT_EQ(r.reports, c.reports);
        // Saved unchanged, whatever it holds stays as it was; an absent option makes no key.
        const std::vector<Value> before = store.ValuesOf(options);
        // A loaded 48 stands in the lists as 24 and must still be 48 in the store afterwards. So
        // the save compares the hours with what the store reads as, and writes only when they
        // differ.
        SaveSettings(store, r.lists);
        EXPECT_EQ(store.ValuesOf(options), before);
        EXPECT_EQ(store.Keys().size(), c.stored ? 4u : 3u);
    }
}

TEST(SettingsSave, WritesTheMissedAlarmsOptionWhenItChanged) {
    MemoryRegistryStore store;
    store.Seed(std::string(kOptionsKey), Text(std::string(kMissedAlarmsValue), "nonsense"));
    StoredLists lists = LoadSettings(store).lists;
    // The stored nonsense reads as 0, so starting with 0 would count as unchanged and leave the
    // text in place. With 5 first, each step differs from the one before and must be written.
    for (int hours : {5, 0, 24}) {
        lists.MissedAlarms = hours;
        SaveSettings(store, lists);
        EXPECT_EQ(store.ValuesOf(kOptionsKey),
                  std::vector<Value>{Text(std::string(kMissedAlarmsValue), std::to_string(hours))});
        EXPECT_EQ(LoadSettings(store).lists.MissedAlarms, hours);
    }
}

// The hours chosen are kept beside the switch while the option is off, so an old store (the
// switch alone) reads as it always did, and a store turned off keeps the user's hours.
TEST(SettingsLoad, TheHoursChosenAreReadBesideTheSwitch) {
    const std::string options(kOptionsKey), on(kMissedAlarmsValue), kept(kMissedAlarmsHoursValue);
    struct Case {
        std::vector<Value> stored;
        int hours, chosen;
        std::vector<std::string> reports;
    };
    // The switch is looked at first. Above zero it gives both numbers, so 3 beside a kept 7 is 3
    // and 3. Otherwise the option is off and the kept hours count, cut to 24, or 2 when they are
    // absent, zero, empty or unreadable. In the last case both values are unreadable; the one
    // report names the switch, which is read first, and counts two.
    const Case cases[] = {
        // Stores from before the hours were kept.
        {{Text(on, "5")}, 5, 5, {}},
        {{Text(on, "0")}, 0, 2, {}},
        // Off with the hours chosen.
        {{Text(on, "0"), Text(kept, "7")}, 0, 7, {}},
        {{Text(kept, "7")}, 0, 7, {}},
        {{Text(kept, "30")}, 0, 24, {}},
        // On: the switch's hours are the ones chosen, also when an older program set them.
        {{Text(on, "3"), Text(kept, "7")}, 3, 3, {}},
        // Hours that mean none chosen give the default; hours that cannot be read are told.
        {{Text(on, "0"), Text(kept, "0")}, 0, 2, {}},
        {{Text(on, "0"), Text(kept, "")}, 0, 2, {}},
        {{Text(on, "0"), Text(kept, "seven")},
         0,
         2,
         {"'seven' is not a number of hours for 'MissedAlarmsHours'. 1 unreadable value was "
          "skipped"}},
        {{Text(on, "x"), Value{kept, kRegDword, std::string("\x07\0\0\0", 4)}},
         0,
         2,
         {"'x' is not a number of hours for 'MissedAlarms'. 2 unreadable values were skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        MemoryRegistryStore store;
        for (const Value& v : c.stored)
            store.Seed(options, v);
        LoadResult r = LoadSettings(store);
        EXPECT_EQ(r.lists.MissedAlarms, c.hours);
        EXPECT_EQ(r.lists.MissedAlarmsHours, c.chosen);
        EXPECT_EQ(r.reports, c.reports);
        // Saved unchanged, whatever it holds stays as it was.
        SaveSettings(store, r.lists);
        EXPECT_EQ(store.ValuesOf(options), c.stored);
    }
}

// The user's way through the option: on at 7 hours, off, a restart, on again. Off writes the
// switch's "0" and keeps the 7 beside it; nothing else is written.
TEST(SettingsSave, TurningTheOptionOffKeepsTheHoursChosen) {
    const std::string on(kMissedAlarmsValue), kept(kMissedAlarmsHoursValue);
    MemoryRegistryStore store;
    StoredLists lists = LoadSettings(store).lists;
    EXPECT_EQ(lists.MissedAlarmsHours, kDefaultMissedHours);
    struct Step {
        int hours, chosen;
        std::vector<Value> stored;
    };
    // The steps share one store, so each starts from what the last one left. At 12 hours the kept
    // 7 stays behind, which does no harm since the switch decides while it is on. Turning off must
    // then replace it with 12, or the next load would offer 7. The last step writes even the
    // default 2, because the kept 12 would be read instead.
    const Step steps[] = {
        {7, 7, {Text(on, "7")}},
        {0, 7, {Text(on, "0"), Text(kept, "7")}},
        {7, 7, {Text(on, "7"), Text(kept, "7")}},
        {12, 12, {Text(on, "12"), Text(kept, "7")}},
        {0, 12, {Text(on, "0"), Text(kept, "12")}},
        {0, 2, {Text(on, "0"), Text(kept, "2")}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << s.hours << " " << s.chosen);
        lists.MissedAlarms = s.hours;
        lists.MissedAlarmsHours = s.chosen;
        SaveSettings(store, lists);
        EXPECT_EQ(store.ValuesOf(kOptionsKey), s.stored);
        const StoredLists loaded = LoadSettings(store).lists;
        EXPECT_EQ(loaded.MissedAlarms, s.hours);
        EXPECT_EQ(loaded.MissedAlarmsHours, s.chosen);
    }

    // Kept on their own as soon as they are set, the same way; off with the default hours and no
    // option stored yet makes no key.
    MemoryRegistryStore fresh;
    // Off with the default hours is what an empty store reads as, so nothing is written, and the
    // three list keys are not made either, since only a load or a full save makes them.
    SaveMissedAlarms(fresh, 0, kDefaultMissedHours);
    EXPECT_EQ(fresh.Keys().size(), 0u);
    SaveMissedAlarms(fresh, 0, 9);
    // The switch gets no value of its own here, as an absent one already reads as off.
    EXPECT_EQ(fresh.ValuesOf(kOptionsKey), (std::vector<Value>{Text(kept, "9")}));
    EXPECT_EQ(LoadSettings(fresh).lists.MissedAlarmsHours, 9);
}

// The check's record goes with every save and on its own before a launch, and a load gives it
// back; a record that cannot be read is as if there were none.
TEST(SettingsStore, TheCheckRecordRoundTrips) {
    using namespace std::chrono;
    const std::string state(kStateKey);
    // The minute has no offset, so its text ends after the time. With an offset set, the same text
    // would carry it at the end.
    CheckRecord record{LocalMinute{2026, 12, 15, 7, 30},
                       {{2026y / December / 15, {"DAILY", "07:30:AM", "/a", "Self"}}}};
    MemoryRegistryStore store;
    StoredLists lists = SomeLists();
    lists.State = record;
    SaveSettings(store, lists);
    EXPECT_EQ(store.ValuesOf(state),
              (std::vector<Value>{Text("Launched", "2026-12-15|DAILY|07:30:AM|/a|Self|"),
                                  Text("LastCheck", "2026-12-15 07:30")}));
    EXPECT_EQ(LoadSettings(store).lists, lists);

    record.lastCheck->minute.minute = 31;
    // The same row twice on one day is a valid record, since two equal alarms can start in the
    // same minute. A save or load that merged duplicates would lose one.
    record.launched.push_back(record.launched.front());
    SaveCheckRecord(store, record);
    EXPECT_EQ(LoadSettings(store).lists.State, record);

    // Seeding an existing name replaces its value, so both halves of the record are now
    // unreadable. Unlike a damaged alarm or option, this gives no report: the record is simply
    // empty, and nothing is caught up from it.
    store.Seed(state, Text("LastCheck", "soon"));
    store.Seed(state, {"Launched", kRegBinary, "\x01"});
    LoadResult damaged = LoadSettings(store);
    EXPECT_EQ(damaged.lists.State, CheckRecord{});
    EXPECT_TRUE(damaged.reports.empty());

    // Nothing in it to keep: no key is made.
    MemoryRegistryStore fresh;
    SaveCheckRecord(fresh, {});
    SaveSettings(fresh, SomeLists());
    EXPECT_TRUE(fresh.ValuesOf(state).empty());
    // ValuesOf also gives an empty list for a key that is absent, so the count of keys is what
    // shows that none was made for the record.
    EXPECT_EQ(fresh.Keys().size(), 3u);
}
