// The registry store on the real registry: the layout the lists take, the order they load in,
// its staging key, and saves stopped at every one of their writes. What every store keeps is
// checked in registry_store_contract_test.cpp, over this store too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/settings_store.h"
#include "platform/win32_registry_store.h"
#include "win32_registry_support.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Runs Win32RegistryStore on a scratch key of the real registry and checks the outcome both
// through a fresh store and with raw reads that bypass it. Lists go in through SaveSettings, which
// works on a staging copy until the commit brings the changes to the live keys, and come back
// through LoadSettings. The change hook is told the key and value of each change; tests use it to
// count changes, to record them, or to throw and so stop a save at a chosen point. Key paths are
// taken relative to the scratch key's handle.
const std::string kBase(kBaseKey);
const std::string kAlarms(kAlarmsKey);
const std::string kRecent(kRecentKey);
const std::string kDefaults(kDefaultsKey);
// Built from kBase, which has to be defined above it, as constants of one file are initialised in
// order. The live keys' paths start with kBase too, so a staged change is told apart by comparing
// with the whole of kStaging.
const std::string kStaging = kBase + std::string(kStagingSuffix);

// The same arguments give equal lists, so a test can call this again for the expected value. Alarm
// 3 of tag "a" is DAILY, 07:33:AM, "C:\Music a\alarm 3.mp3" and "C:\Player\play-a.exe". Type and
// time do not depend on the tag; the paths do, so no entry of one tag equals an entry of another.
StoredLists Lists(const std::string& tag, int alarms, int recent, int defaults) {
    StoredLists lists;
    for (int i = 0; i < alarms; ++i) {
        lists.Alarms.push_back({i % 2 ? "DAILY" : "DAYS(Mon, Fri)",
                                "07:3" + std::to_string(i % 10) + ":AM",
                                "C:\\Music " + tag + "\\alarm " + std::to_string(i) + ".mp3",
                                "C:\\Player\\play-" + tag + ".exe"});
    }
    for (int i = 0; i < recent; ++i) {
        lists.Recent.push_back("C:\\Music " + tag + "\\recent " + std::to_string(i) + ".mp3");
    }
    for (int i = 0; i < defaults; ++i) {
        lists.Defaults.push_back({".e" + tag + std::to_string(i), "C:\\Apps\\app-" + tag + ".exe"});
    }
    return lists;
}

// No values at all and an empty optional both give an empty list here; a test that must tell them
// apart compares Values itself.
std::vector<std::string> NamesOf(const std::optional<std::vector<RawValue>>& values) {
    std::vector<std::string> names;
    for (const RawValue& v : values.value_or(std::vector<RawValue>{})) {
        names.push_back(v.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// "0" to "count - 1", sorted as NamesOf sorts.
std::vector<std::string> IndexNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back(std::to_string(i));
    }
    // Text order, not number order: 12 names come out as 0, 1, 10, 11, 2 and so on. Both helpers
    // must sort alike for their results to compare equal.
    std::sort(names.begin(), names.end());
    return names;
}

class Win32RegistryStoreTest : public ::testing::Test {
  protected:
    // An empty hook is the normal case: such a store makes its changes unobserved.
    Win32RegistryStore Store(Win32RegistryStore::ChangeHook hook = {}) {
        return Win32RegistryStore(scratch.handle(), kBase, std::move(hook));
    }
    LoadResult Load() {
        // A new store for each load and each save, so nothing an earlier store remembered can
        // stand in for what the registry holds.
        Win32RegistryStore store = Store();
        return LoadSettings(store);
    }
    void Save(const StoredLists& lists) {
        Win32RegistryStore store = Store();
        SaveSettings(store, lists);
    }
    // An empty optional does not equal an empty vector, so a comparison with an empty vector asks
    // for a key that is there and holds nothing.
    std::optional<std::vector<RawValue>> Values(const std::string& key) {
        return RawValues(scratch.handle(), key);
    }

    ScratchKey scratch{"Software\\Korvath\\Vantrel test suite"};
};

// A value in the form a save writes it: REG_SZ, with one closing NUL counted in the data. "?" is
// therefore held as two bytes.
RawValue Text(std::string name, const std::string& text) {
    return {std::move(name), REG_SZ, text + '\0'};
}

}  // namespace

TEST_F(Win32RegistryStoreTest, TheListsTakeTheirLayoutAsRegSzRecords) {
    StoredLists lists;
    // The second file name holds the single byte E9, outside ASCII, which has to reach the
    // registry and come back unchanged.
    lists.Alarms = {{"DAILY", "07:30:AM", "C:\\Music\\wake.mp3", "C:\\Player\\play.exe"},
                    {"DATES(05/03/2025)", "12:00:PM", "C:\\My Files\\caf\xE9.wav", "Self"}};
    lists.Recent = {"C:\\Music\\wake.mp3"};
    lists.Defaults = {{".mp3", "C:\\Player\\play.exe"}, {".txt", "?"}};
    Save(lists);

    // The staging path starts with kBase, so it would show either beside "Vantrel" or below it;
    // these two exact lists of subkeys leave no room for it.
    EXPECT_EQ(RawSubkeys(scratch.handle(), "Software\\Korvath"),
              std::vector<std::string>{"Vantrel"});
    EXPECT_EQ(RawSubkeys(scratch.handle(), kBase),
              (std::vector<std::string>{"Alarms", "Defaults", "Recent"}));
    EXPECT_EQ(Values(kBase), std::vector<RawValue>{});
    // The fields of an alarm or a default each end in a bar, the last one too, while a recent file
    // is stored as bare text. The value names count from "0" in list order.
    EXPECT_EQ(Values(kAlarms),
              (std::vector<RawValue>{
                  Text("0", "DAILY|07:30:AM|C:\\Music\\wake.mp3|C:\\Player\\play.exe|"),
                  Text("1", "DATES(05/03/2025)|12:00:PM|C:\\My Files\\caf\xE9.wav|Self|")}));
    EXPECT_EQ(Values(kRecent), std::vector<RawValue>{Text("0", "C:\\Music\\wake.mp3")});
    EXPECT_EQ(Values(kDefaults), (std::vector<RawValue>{Text("0", ".mp3|C:\\Player\\play.exe|"),
                                                        Text("1", ".txt|?|")}));
    EXPECT_EQ(Load().lists, lists);
}

TEST_F(Win32RegistryStoreTest, TheCountOfAKeysValuesIsThatKeysOwn) {
    StoredLists lists;
    lists.Alarms = {{"DAILY", "07:30:AM", "C:\\a.mp3", "Self"},
                    {"DAILY", "08:30:AM", "C:\\b.mp3", "Self"}};
    lists.Recent = {"C:\\a.mp3"};
    Save(lists);
    Win32RegistryStore store = Store();
    EXPECT_EQ(store.ValueCountHint(), 0u) << "no key open";
    // Three different counts, so a number taken from another key would show. The empty list of
    // defaults still has its key, and OpenKey succeeds on it.
    const std::pair<std::string, std::size_t> keys[] = {{kAlarms, 2}, {kRecent, 1}, {kDefaults, 0}};
    for (const auto& [key, count] : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.OpenKey(key));
        EXPECT_EQ(store.ValueCountHint(), count);
        store.CloseKey();
    }
}

// Nothing has been saved yet, so the load meets no keys. That counts as empty lists, not as a
// failure, and the keys are there afterwards.
TEST_F(Win32RegistryStoreTest, AFirstLoadMakesTheThreeKeysEmpty) {
    LoadResult loaded = Load();
    EXPECT_EQ(loaded.lists, StoredLists{});
    EXPECT_TRUE(loaded.reports.empty());
    EXPECT_FALSE(loaded.failed);
    for (const std::string& key : {kAlarms, kRecent, kDefaults}) {
        EXPECT_EQ(Values(key), std::vector<RawValue>{}) << key;
    }
    EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging));
}

TEST_F(Win32RegistryStoreTest, ListsOfMoreThanTenLoadInTheirOrderWhateverTheEnumeration) {
    // Every list has more than ten entries because only then do text order and number order part:
    // as text, "10" comes before "2".
    StoredLists lists = Lists("a", 12, 11, 13);
    Save(lists);
    EXPECT_EQ(Load().lists, lists);

    // Values made in another order than their names' still load by index.
    RawDeleteTree(scratch.handle(), kBase);
    for (int i : {11, 2, 0, 10, 1, 9, 3, 8, 4, 7, 5, 6}) {
        RawSeedText(scratch.handle(), kRecent, std::to_string(i), "r" + std::to_string(i));
    }
    // A name that is no number has no index to sort by, so its entry comes after all the numbered
    // ones.
    RawSeedText(scratch.handle(), kRecent, "x", "named");
    std::vector<std::string> want;
    for (int i = 0; i < 12; ++i) {
        want.push_back("r" + std::to_string(i));
    }
    want.push_back("named");
    EXPECT_EQ(Load().lists.Recent, want);
}

TEST_F(Win32RegistryStoreTest, ASaveLeavesEachKeyWithExactlyItsListsValues) {
    for (int i = 0; i < 5; ++i) {
        RawSeedText(scratch.handle(), kRecent, std::to_string(i), "old " + std::to_string(i));
    }
    RawSeedText(scratch.handle(), kRecent, "x", "not a number");
    RawSeedText(scratch.handle(), kDefaults, "0", ".a|A|");
    // "01" would read as the number 1, but it is not a name a save gives, so it has to go like "x"
    // and the surplus indexes.
    RawSeedText(scratch.handle(), kDefaults, "01", ".b|B|");
    RawSeedText(scratch.handle(), kDefaults, "2", ".c|C|");
    RawSeedText(scratch.handle(), kAlarms, "7", "DAILY|01:00:AM|a|b|");

    StoredLists lists = Lists("b", 1, 2, 1);
    Save(lists);
    EXPECT_EQ(NamesOf(Values(kAlarms)), std::vector<std::string>{"0"});
    EXPECT_EQ(NamesOf(Values(kRecent)), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(NamesOf(Values(kDefaults)), std::vector<std::string>{"0"});
    EXPECT_EQ(Load().lists, lists);

    // Saving empty lists removes the values but keeps the keys, so each must compare equal to an
    // empty vector.
    Save(StoredLists{});
    for (const std::string& key : {kAlarms, kRecent, kDefaults}) {
        EXPECT_EQ(Values(key), std::vector<RawValue>{}) << key;
    }
}

TEST_F(Win32RegistryStoreTest, ValuesThatAreNotTextAreSkippedAndTheNextSaveDropsThem) {
    RawSeedText(scratch.handle(), kAlarms, "0", "DAILY|07:30:AM|C:\\a.mp3|?|");
    RawSeedDword(scratch.handle(), kAlarms, "1", 7);
    RawSeedText(scratch.handle(), kAlarms, "2", "DAILY|08:30:AM|C:\\b.mp3|?|");
    RawSeedText(scratch.handle(), kRecent, "0", "%USERPROFILE%\\c.mp3", REG_EXPAND_SZ);
    // Two raw bytes that are not text. Together with the number in alarm "1" they make the two
    // unreadable values of the report.
    RawSeed(scratch.handle(), kDefaults, "0", REG_BINARY, "\x01\x02");
    RawSeed(scratch.handle(), kDefaults, "1", REG_BINARY, "");  // no data reads as empty text

    LoadResult loaded = Load();
    EXPECT_FALSE(loaded.failed);
    ASSERT_EQ(loaded.reports.size(), 1u);
    // One report covers the whole load: it names the first value skipped, alarm "1", and counts
    // them all.
    EXPECT_EQ(loaded.reports[0], "Invalid data type for '1'. 2 unreadable values were skipped");
    StoredLists want;
    // The entries close up over the skipped value: the alarm stored as "2" is now second, and the
    // next save writes it as "1", over the number that stood there.
    want.Alarms = {{"DAILY", "07:30:AM", "C:\\a.mp3", "?"},
                   {"DAILY", "08:30:AM", "C:\\b.mp3", "?"}};
    want.Recent = {"%USERPROFILE%\\c.mp3"};  // never expanded
    want.Defaults = {{"", ""}};
    EXPECT_EQ(loaded.lists, want);

    Save(loaded.lists);
    EXPECT_EQ(Values(kAlarms), (std::vector<RawValue>{Text("0", "DAILY|07:30:AM|C:\\a.mp3|?|"),
                                                      Text("1", "DAILY|08:30:AM|C:\\b.mp3|?|")}));
    // The text is unchanged, but Text expects REG_SZ, so the save has also replaced the type
    // REG_EXPAND_SZ.
    EXPECT_EQ(Values(kRecent), std::vector<RawValue>{Text("0", "%USERPROFILE%\\c.mp3")});
}

TEST_F(Win32RegistryStoreTest, ATransactionWorksOnACopyUntilItsCommit) {
    Save(Lists("a", 2, 1, 1));
    Win32RegistryStore store = Store();
    store.BeginTransaction();
    // The live path is given, yet inside a transaction the store opens its staging copy: the write
    // is read back through the store while the raw read of the same path shows only "0" and "1".
    ASSERT_TRUE(store.OpenKey(kAlarms));
    store.WriteString("5", "new");
    EXPECT_EQ(store.ReadString("5"), "new");
    EXPECT_EQ(NamesOf(Values(kAlarms)), (std::vector<std::string>{"0", "1"}));  // live as it was
    EXPECT_TRUE(RawKeyExists(scratch.handle(), kStaging));
    store.RollbackTransaction();
    EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging));
    EXPECT_EQ(Load().lists, Lists("a", 2, 1, 1));

    store.BeginTransaction();
    // A deleted key is part of the transaction too; it is missing from the live keys once the
    // commit is done.
    store.DeleteKey(kRecent);
    ASSERT_TRUE(store.OpenKey(kAlarms));
    store.WriteString("5", "new");
    store.CommitTransaction();
    EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging));
    EXPECT_FALSE(RawKeyExists(scratch.handle(), kRecent));
    EXPECT_EQ(NamesOf(Values(kAlarms)), (std::vector<std::string>{"0", "1", "5"}));

    // A transaction keeps to its key.
    store.BeginTransaction();
    // A path outside kBase is refused, since the staging copy covers only that key. The
    // transaction is still open after the throw and has to be rolled back.
    EXPECT_THROW(store.OpenKey("Software\\Korvath\\Other"), StoreError);
    store.RollbackTransaction();
}

TEST_F(Win32RegistryStoreTest, ALoadWritesNothingWhenTheKeysExist) {
    Save(Lists("a", 3, 2, 2));
    // Counts through the hook, which would also see a value rewritten with the same data;
    // comparing the registry before and after would miss that.
    int changes = 0;
    Win32RegistryStore store = Store([&](std::string_view, std::string_view) { ++changes; });
    EXPECT_EQ(LoadSettings(store).lists, Lists("a", 3, 2, 2));
    EXPECT_EQ(changes, 0);
}

// The usual Exit saves the lists the registry already holds: that save changes nothing at all,
// not even its staging copy, however long the texts. A value that reads as its entry but is
// held otherwise than a save writes it is written again, and only such values and the changed
// entries reach the live keys.
TEST_F(Win32RegistryStoreTest, ASaveWritesOnlyTheValuesThatDiffer) {
    StoredLists lists = Lists("a", 12, 3, 2);
    // Far longer than a usual path, 70007 characters in all, and used in two lists, so the
    // comparison of old and new has to hold for long texts in both.
    lists.Alarms[4].File = "Z:\\" + std::string(70000, 'B') + ".txt";
    lists.Recent[1] = lists.Alarms[4].File;
    Save(lists);
    std::vector<std::string> changes;
    auto record = [&](std::string_view key, std::string_view value) {
        // Changes below the staging key are left out, so the list holds what reached the live
        // keys.
        if (key.substr(0, kStaging.size()) != kStaging) {
            changes.push_back(std::string(key) + "|" + std::string(value));
        }
    };
    bool staged = false;
    {
        // This hook also notes staged changes, which record drops: an unchanged save must not even
        // begin its copy.
        Win32RegistryStore store = Store([&](std::string_view key, std::string_view value) {
            staged = staged || key.substr(0, kStaging.size()) == kStaging;
            record(key, value);
        });
        SaveSettings(store, lists);
    }
    EXPECT_EQ(changes, std::vector<std::string>{});
    EXPECT_FALSE(staged);

    // From here three recent values read as their entries but are held in another form: this one
    // by its type, the next by its missing NUL, the last by data that goes on after the NUL.
    RawSeedText(scratch.handle(), kRecent, "0", lists.Recent[0], REG_EXPAND_SZ);
    // Without its NUL: a byte that is no NUL follows, or the registry would count the NUL in.
    const std::string unended = lists.Recent[1] + 'X';
    RawSeed(scratch.handle(), kRecent, "1", REG_SZ,
            std::string_view(unended).substr(0, lists.Recent[1].size()));
    RawSeed(scratch.handle(), kRecent, "2", REG_SZ,
            lists.Recent[2] + '\0' + std::string("old") + '\0');
    StoredLists changed = lists;
    // Alarm 7 had 07:37:AM. It is the one entry that differs, so together with the three recent
    // values four live writes are due; the other eleven alarms and both defaults stay untouched.
    changed.Alarms[7].Time = "09:00:PM";
    {
        Win32RegistryStore store = Store(record);
        SaveSettings(store, changed);
    }
    // The order in which a commit writes its values is not part of the check.
    std::sort(changes.begin(), changes.end());
    EXPECT_EQ(changes, (std::vector<std::string>{kAlarms + "|7", kRecent + "|0", kRecent + "|1",
                                                 kRecent + "|2"}));
    EXPECT_EQ(Values(kRecent),
              (std::vector<RawValue>{Text("0", lists.Recent[0]), Text("1", lists.Recent[1]),
                                     Text("2", lists.Recent[2])}));
    EXPECT_EQ(Load().lists, changed);
}

// A save refused at its n-th change, for every n: either it fails and the stored lists are the
// old ones, as they were, or it has happened and they are the new ones. Never a mixture.
TEST_F(Win32RegistryStoreTest, ASaveRefusedAtAnyOfItsWritesLeavesOneWholeListSet) {
    const StoredLists before = Lists("a", 3, 2, 2);
    const StoredLists after = Lists("b", 2, 3, 1);
    Save(before);
    int total = 0;
    {
        Win32RegistryStore counting = Store([&](std::string_view, std::string_view) { ++total; });
        SaveSettings(counting, after);
    }
    // Keeps the loop below from passing with hardly anything to refuse.
    ASSERT_GT(total, 10);

    int failures = 0;
    for (int n = 1; n <= total; ++n) {
        // Each round starts from the same stored lists, so its changes come in the same sequence
        // as in the counting run and n means the same change.
        RawDeleteTree(scratch.handle(), kBase);
        Save(before);
        const auto liveBefore = RawValues(scratch.handle(), kAlarms);
        int seen = 0;
        Win32RegistryStore store = Store([&](std::string_view key, std::string_view value) {
            // Refuses one change and lets the later ones through, so the store can still clean up
            // after itself. The next test refuses everything from the cut on.
            if (++seen == n) {
                throw StoreError("refused: " + std::string(key) + " " + std::string(value));
            }
        });
        bool failed = false;
        try {
            SaveSettings(store, after);
        } catch (const Error& e) {
            failed = true;
            // A search limited to position 0 tests how the message starts. The hook's own text
            // begins with "refused", so the save must report in its own words.
            EXPECT_EQ(std::string(e.what()).rfind("Failed to set data for '", 0), 0u) << e.what();
        }
        if (failed) {
            ++failures;
            // A failed save touched none of the live keys and left no staging key.
            EXPECT_EQ(RawValues(scratch.handle(), kAlarms), liveBefore) << n;
            EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging)) << n;
        }
        LoadResult loaded = Load();
        // A save that did not throw although a change was refused must count as done, and then the
        // new lists have to load.
        EXPECT_EQ(loaded.lists, failed ? before : after) << "refused at change " << n;
        EXPECT_TRUE(loaded.reports.empty()) << n;
        EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging)) << n;
    }
    // Without this the test would pass even if no refusal ever made a save fail.
    EXPECT_GT(failures, 0);
}

// A save cut off at its n-th change, for every n, as if the process had died there: nothing
// after it reaches the registry, not even the clean-up. The next load finds either list set
// whole, the old one until the commit and the new one from it on.
TEST_F(Win32RegistryStoreTest, ASaveCutOffAtAnyOfItsWritesLoadsOneWholeListSet) {
    const StoredLists before = Lists("a", 3, 2, 2);
    const StoredLists after = Lists("b", 2, 3, 1);
    Save(before);
    int total = 0;
    {
        Win32RegistryStore counting = Store([&](std::string_view, std::string_view) { ++total; });
        SaveSettings(counting, after);
    }

    bool committed = false;
    // In the extra round n is total + 1, which the count never reaches: the save runs to its end,
    // and the new lists must be there.
    for (int n = 1; n <= total + 1; ++n) {
        RawDeleteTree(scratch.handle(), kBase);
        Save(before);
        int seen = 0;
        {
            Win32RegistryStore store = Store([&](std::string_view, std::string_view) {
                // Every change from the n-th on is refused, so a rollback cannot clean up either
                // and the registry stays as the cut left it.
                if (++seen >= n) {
                    throw StoreError("the process has ended");
                }
            });
            try {
                // Whether the save threw does not matter here; the load below judges by what the
                // registry holds.
                SaveSettings(store, after);
            } catch (const Error&) {
            }
        }
        // This store has no hook, so the load is free to write whatever it takes to settle an
        // unfinished save.
        LoadResult loaded = Load();
        if (loaded.lists == after) {
            committed = true;
        } else {
            // Once a cut at some change gives the new lists, each later cut has to give them too;
            // going back to the old ones would mean that the commit is not a single point.
            EXPECT_FALSE(committed) << "the old lists came back after a cut at change " << n;
            EXPECT_EQ(loaded.lists, before) << "cut at change " << n;
        }
        EXPECT_FALSE(RawKeyExists(scratch.handle(), kStaging)) << n;
        // The old set has alarms "0" to "2", the new one "0" and "1". A "2" left beside the new
        // lists, or a gap in the old, shows here in the raw names.
        EXPECT_EQ(NamesOf(Values(kAlarms)), IndexNames(loaded.lists.Alarms.size())) << n;
    }
    EXPECT_TRUE(committed);
}
