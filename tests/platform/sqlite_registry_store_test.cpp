// The store on disk: an SQLite file in a folder of each test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "platform/sqlite_registry_store.h"
#include "store_test_support.h"

using namespace vantrel;
using vantrel::testing::PermissionsApply;
using vantrel::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Every value ReadValues hands over, in its order.
std::vector<StoredValue> ValuesOf(RegistryStore& store) {
    std::vector<StoredValue> values;
    store.ReadValues([&](StoredValue& value) { values.push_back(value); });
    return values;
}

constexpr std::chrono::milliseconds kShortWait{200};

StoredLists SomeLists() {
    StoredLists lists;
    lists.Alarms = {{"DAILY", "07:30:AM", "C:\\Music\\wake.mp3", "C:\\Player\\play.exe"},
                    {"DAYS(Sun, Sat)", "09:15:AM", "/home/u/Caf\xE9.ogg", "?"}};
    lists.Recent = {"/home/u/Caf\xE9.ogg"};
    lists.Defaults = {{".mp3", "/usr/bin/mpv"}, {".\xFF", "Self"}};
    return lists;
}

StoredLists OtherLists() {
    StoredLists lists;
    lists.Alarms = {{"DATES(05/03/2025)", "12:00:PM", "/other", "?"}};
    lists.Recent = {"/other", "/more"};
    return lists;
}

// Stores the lists as a run of the program would: a load at start-up, a save at Exit.
void StoreLists(const fs::path& file, const StoredLists& lists) {
    SettingsSession session(SqliteStoreOpener(file));
    ASSERT_FALSE(session.Load().failed);
    ASSERT_TRUE(session.Save(lists).saved);
}

StoredLists StoredNow(const fs::path& file) {
    LoadResult r = SettingsSession(SqliteStoreOpener(file)).Load();
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.reports.empty());
    return r.lists;
}

unsigned ModeOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str()))
            old = v;
        if (value) {
            setenv(name.c_str(), value, 1);
        } else {
            unsetenv(name.c_str());
        }
    }
    ~ScopedEnv() {
        if (old) {
            setenv(name.c_str(), old->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
};

}  // namespace

TEST(SqliteStore, TheUserStoreFileFollowsXdgConfigHome) {
    struct Case {
        const char* config;
        std::string want;
    } cases[] = {
        {"/tmp/cfg", "/tmp/cfg/Korvath/Vantrel/store.sqlite"},
        {"/tmp/cfg/", "/tmp/cfg/Korvath/Vantrel/store.sqlite"},
        {nullptr, "/home/someone/.config/Korvath/Vantrel/store.sqlite"},
        {"", "/home/someone/.config/Korvath/Vantrel/store.sqlite"},
        {"relative/cfg", "/home/someone/.config/Korvath/Vantrel/store.sqlite"},
    };
    ScopedEnv home("HOME", "/home/someone");
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.config);
        EXPECT_EQ(UserStoreFile().lexically_normal(), fs::path(c.want))
            << (c.config ? c.config : "(unset)");
    }
}

// The start-up takes the lock's folder and the store's opener from one place: they must name
// the same folder, and a user without one gets a store that fails to load, not an exception.
TEST(SqliteStore, TheUserStoreLocksAndOpensTheSameFolder) {
    TempFolder tmp;
    const fs::path config = tmp.path() / "config";
    {
        ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
        const UserStore store = FindUserStore();
        EXPECT_EQ(store.folder, config / "Korvath" / "Vantrel");
        SettingsSession session(store.open);
        EXPECT_FALSE(session.Load().failed);
        EXPECT_TRUE(fs::is_regular_file(store.folder / "store.sqlite"));
    }
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    UserStore store;
    EXPECT_NO_THROW(store = FindUserStore());
    EXPECT_TRUE(store.folder.empty());
    SettingsSession session(store.open);
    const LoadResult r = session.Load();
    EXPECT_TRUE(r.failed);
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_NE(r.reports[0].find("XDG_CONFIG_HOME"), std::string::npos) << r.reports[0];
}

TEST(SqliteStore, TheFirstStartMakesAFolderAndAFileForTheOwnerAlone) {
    TempFolder tmp;
    fs::path config = tmp.path() / "config";
    fs::path file = config / "Korvath" / "Vantrel" / "store.sqlite";
    ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
    // With no umask at all, what is made is made with these modes by this code.
    mode_t umaskBefore = ::umask(0);
    SettingsSession session(UserStoreOpener());
    LoadResult r = session.Load();
    ::umask(umaskBefore);

    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(ModeOf(config), 0700u);
    EXPECT_EQ(ModeOf(config / "Korvath"), 0700u);
    EXPECT_EQ(ModeOf(config / "Korvath" / "Vantrel"), 0700u);
    EXPECT_EQ(ModeOf(file), 0600u);

    SQLite::Database db(file.c_str(), SQLite::OPEN_READONLY);
    SQLite::Statement keys(db, "SELECT path FROM keys ORDER BY path");
    std::vector<std::string> paths;
    while (keys.executeStep())
        paths.push_back(keys.getColumn(0).getString());
    EXPECT_EQ(paths, (std::vector<std::string>{"Software\\Korvath\\Vantrel\\Alarms",
                                               "Software\\Korvath\\Vantrel\\Defaults",
                                               "Software\\Korvath\\Vantrel\\Recent"}));
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM reg_values").getInt(), 0);
}

TEST(SqliteStore, ASaveWritesTextValuesAsTheSchemaDescribes) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, SomeLists());

    SQLite::Database db(file.c_str(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db,
                           "SELECT k.path, v.name, v.type, typeof(v.data), v.data "
                           "FROM reg_values v JOIN keys k ON k.id = v.key_id ORDER BY v.id");
    std::vector<std::string> got;
    while (rows.executeStep()) {
        got.push_back(rows.getColumn(0).getString() + " " + rows.getColumn(1).getString() + " " +
                      rows.getColumn(2).getString() + " " + rows.getColumn(3).getString() + " " +
                      rows.getColumn(4).getString());
    }
    std::vector<std::string> want = {
        "Software\\Korvath\\Vantrel\\Alarms 0 1 blob "
        "DAILY|07:30:AM|C:\\Music\\wake.mp3|C:\\Player\\play.exe|",
        "Software\\Korvath\\Vantrel\\Alarms 1 1 blob DAYS(Sun, "
        "Sat)|09:15:AM|/home/u/Caf\xE9.ogg|?|",
        "Software\\Korvath\\Vantrel\\Recent 0 1 blob /home/u/Caf\xE9.ogg",
        "Software\\Korvath\\Vantrel\\Defaults 0 1 blob .mp3|/usr/bin/mpv|",
        "Software\\Korvath\\Vantrel\\Defaults 1 1 blob .\xFF|Self|",
    };
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(StoredNow(file), SomeLists());
}

TEST(SqliteStore, TheCountOfAKeysValuesIsThatKeysOwn) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, SomeLists());
    SqliteRegistryStore store(file, std::chrono::milliseconds(100));
    EXPECT_EQ(store.ValueCountHint(), 0u) << "no key open";
    const std::pair<const char*, std::size_t> keys[] = {{"Software\\Korvath\\Vantrel\\Alarms", 2},
                                                        {"Software\\Korvath\\Vantrel\\Recent", 1},
                                                        {"Software\\Korvath\\Vantrel\\Nothing", 0}};
    for (const auto& [key, count] : keys) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(store.OpenKey(key));
        EXPECT_EQ(store.ValueCountHint(), count);
        store.CloseKey();
    }
}

TEST(SqliteStore, ValuesSeededWithTheSqlite3ToolReadAsText) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, StoredLists{});
    fs::path script = tmp.path() / "seed.sql";
    WriteFile(script, R"(
CREATE TEMP TABLE seed(key TEXT, name TEXT, type INTEGER, data);
INSERT INTO seed VALUES
  ('Alarms', '0', 1, 'DAILY|07:30:AM|/a.mp3|/usr/bin/mpv|'),
  ('Alarms', '1', 4, X'01000000'),
  ('Alarms', '2', 3, X'00'),
  ('Recent', '0', 1, 'seeded as TEXT'),
  ('Recent', '1', 1, X'73656564656420617320424C4F42'),
  ('Recent', '2', 1, CAST(X'E9FF' AS TEXT)),
  ('Recent', '3', 1, X'E9FF'),
  ('Recent', '4', 2, '%HOME%/x'),
  ('Recent', '5', 4, NULL),
  ('Recent', '6', 4, X''),
  ('Recent', '7', 1, X'616200636400'),
  ('defaults', '0', 1, '.mp3|/usr/bin/mpv|');
INSERT INTO reg_values(key_id, name, type, data)
  SELECT keys.id, seed.name, seed.type, seed.data FROM seed
  JOIN keys ON keys.path = 'Software\Korvath\Vantrel\' || seed.key;
)");
    std::string command = "sqlite3 -bail '" + file.string() + "' < '" + script.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    LoadResult r = SettingsSession(SqliteStoreOpener(file)).Load();
    EXPECT_FALSE(r.failed);
    StoredLists want;
    want.Alarms = {{"DAILY", "07:30:AM", "/a.mp3", "/usr/bin/mpv"}};
    want.Recent = {
        "seeded as TEXT", "seeded as BLOB", "\xE9\xFF", "\xE9\xFF", "%HOME%/x", "", "", "ab"};
    want.Defaults = {{".mp3", "/usr/bin/mpv"}};
    EXPECT_EQ(r.lists, want);
    EXPECT_EQ(r.reports, std::vector<std::string>{
                             "Invalid data type for '1'. 2 unreadable values were skipped"});

    OpenedStore opened = OpenSqliteStore(file);
    ASSERT_TRUE(opened.store->OpenKey("Software\\Korvath\\Vantrel\\Alarms"));
    try {
        opened.store->ReadString("1");
        ADD_FAILURE() << "a REG_DWORD read as text";
    } catch (const UnreadableValueError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid data type for '1'");
    }
}

TEST(SqliteStore, AKeyListsItsValuesInCreationOrderFromOneRunToTheNext) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    {
        OpenedStore first = OpenSqliteStore(file);
        ASSERT_TRUE(first.store->OpenKey("K"));
        for (const char* name : {"2", "0", "1"})
            first.store->WriteString(name, name);
    }
    OpenedStore second = OpenSqliteStore(file);
    ASSERT_TRUE(second.store->OpenKey("k"));
    second.store->WriteString("0", "again");
    EXPECT_EQ(second.store->GetValueNames(), (std::vector<std::string>{"2", "0", "1"}));
}

// Rule 5 on disk: a refused write leaves the store as it was.
TEST(SqliteStore, ASaveIntoAFolderThatCannotBeWrittenFailsAndKeepsTheStore) {
    TempFolder tmp;
    fs::path folder = tmp.path() / "Vantrel";
    fs::path file = folder / "store.sqlite";
    StoreLists(file, SomeLists());
    SettingsSession session(SqliteStoreOpener(file, kShortWait));
    ASSERT_EQ(session.Load().lists, SomeLists());

    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    {
        PermissionsApply apply;
        try {
            session.Save(OtherLists());
            ADD_FAILURE() << "the save did not fail";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()).rfind("Failed to set data for '", 0), 0u) << e.what();
        }
    }
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(StoredNow(file), SomeLists());
    // Exit may be chosen again once the folder can be written.
    EXPECT_TRUE(session.Save(OtherLists()).saved);
    EXPECT_EQ(StoredNow(file), OtherLists());
}

// Rule 6 on disk: a store that cannot be loaded loads nothing, and no save of that run
// replaces it.
TEST(SqliteStore, AStoreThatCannotBeLoadedBlocksTheSavesOfTheRun) {
    using Undo = std::function<void()>;
    struct Case {
        std::string what;
        std::function<Undo(const fs::path& file)> spoil;
        std::string reported;
    } cases[] = {
        {"locked by another connection",
         [](const fs::path& file) -> Undo {
             auto other = std::make_shared<SQLite::Database>(file.c_str(), SQLite::OPEN_READWRITE);
             other->exec("BEGIN EXCLUSIVE");
             return [other] { other->exec("ROLLBACK"); };
         },
         "database is locked"},
        {"a folder that cannot be read",
         [](const fs::path& file) -> Undo {
             fs::permissions(file.parent_path(), fs::perms::none);
             return [file] { fs::permissions(file.parent_path(), fs::perms::owner_all); };
         },
         "Permission denied"},
        {"a file that cannot be read",
         [](const fs::path& file) -> Undo {
             fs::permissions(file, fs::perms::none);
             return
                 [file] { fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write); };
         },
         "unable to open database file"},
    };
    for (const Case& c : cases) {
        TempFolder tmp;
        fs::path file = tmp.path() / "Vantrel" / "store.sqlite";
        StoreLists(file, SomeLists());

        SettingsSession session(SqliteStoreOpener(file, kShortWait));
        Undo undo = c.spoil(file);
        LoadResult r;
        {
            PermissionsApply apply;
            r = session.Load();
        }
        undo();
        EXPECT_TRUE(r.failed) << c.what;
        EXPECT_EQ(r.lists, StoredLists{}) << c.what;
        ASSERT_EQ(r.reports.size(), 1u) << c.what;
        EXPECT_NE(r.reports[0].find(c.reported), std::string::npos) << r.reports[0];

        SaveResult s = session.Save(OtherLists());
        EXPECT_FALSE(s.saved) << c.what;
        EXPECT_EQ(StoredNow(file), SomeLists()) << c.what;
    }
}

TEST(SqliteStore, AFileThatIsNotADatabaseIsMovedAsideAndANewStoreStarted) {
    std::string noise(4096, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 7919) >> 3);
    const std::string contents[] = {
        "not a database at all\n",
        noise,
        std::string("SQLite format 3\0", 16) + std::string(200, '\xFF'),
    };
    for (const std::string& garbage : contents) {
        TempFolder tmp;
        fs::path file = tmp.path() / "store.sqlite";
        WriteFile(file, garbage);

        SettingsSession session(SqliteStoreOpener(file));
        LoadResult r = session.Load();
        EXPECT_FALSE(r.failed);
        EXPECT_EQ(r.lists, StoredLists{});
        ASSERT_EQ(r.reports.size(), 1u);

        std::vector<fs::path> aside;
        for (const fs::directory_entry& e : fs::directory_iterator(tmp.path())) {
            if (e.path() != file)
                aside.push_back(e.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                     std::regex(R"(store\.sqlite\.damaged-\d{8}-\d{6})")))
            << aside[0];
        EXPECT_NE(r.reports[0].find("'" + aside[0].string() + "'"), std::string::npos)
            << r.reports[0];
        EXPECT_EQ(ReadFile(aside[0]), garbage);

        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_TRUE(session.Save(SomeLists()).saved);
        EXPECT_EQ(StoredNow(file), SomeLists());
    }
}

TEST(SqliteStore, AnEmptyFileIsANewStore) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    WriteFile(file, "");
    LoadResult r = SettingsSession(SqliteStoreOpener(file)).Load();
    EXPECT_FALSE(r.failed);
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1);
}

// A database of another program at the store's path is never written, and no save of the run
// replaces it.
TEST(SqliteStore, ADatabaseOfAnotherKindIsLeftAsItIs) {
    const char* const schemas[] = {
        "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT);",
        "CREATE TABLE keys(id INTEGER PRIMARY KEY, secret BLOB);",
        "CREATE TABLE keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);",
        "CREATE TABLE keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
        "CREATE TABLE reg_values(id INTEGER PRIMARY KEY, key_id INTEGER NOT NULL, "
        "name TEXT NOT NULL, type INTEGER NOT NULL, data BLOB);"
        "CREATE TABLE extra(x);",
        "CREATE TABLE keys(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE COLLATE NOCASE);"
        "CREATE TABLE reg_values(id INTEGER PRIMARY KEY, key_id INTEGER NOT NULL, "
        "name TEXT NOT NULL, type TEXT NOT NULL, data BLOB);",
    };
    for (const char* schema : schemas) {
        TempFolder tmp;
        fs::path file = tmp.path() / "store.sqlite";
        {
            SQLite::Database db(file.c_str(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec(schema);
        }
        const std::string before = ReadFile(file);

        SettingsSession session(SqliteStoreOpener(file));
        LoadResult r = session.Load();
        EXPECT_TRUE(r.failed) << schema;
        ASSERT_EQ(r.reports.size(), 1u) << schema;
        EXPECT_NE(r.reports[0].find("'" + file.string() + "' is a database of another kind"),
                  std::string::npos)
            << r.reports[0];
        EXPECT_FALSE(session.Save(SomeLists()).saved) << schema;
        EXPECT_EQ(ReadFile(file), before) << schema;
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 1)
            << schema;
    }
}

// A database with no tables yet, and one seeded with the store's schema by hand, are stores.
TEST(SqliteStore, ADatabaseWithoutTablesOrWithTheStoresOwnIsAStore) {
    const char* const schemas[] = {
        "PRAGMA user_version = 3;",
        "create table KEYS(ID integer primary key, PATH text not null unique collate nocase);"
        "create table reg_values(id integer primary key, key_id integer not null references "
        "keys(id) on delete cascade, name text not null collate nocase, type integer not null,"
        " data blob, unique(key_id, name));",
    };
    for (const char* schema : schemas) {
        TempFolder tmp;
        fs::path file = tmp.path() / "store.sqlite";
        {
            SQLite::Database db(file.c_str(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec(schema);
        }
        StoreLists(file, SomeLists());
        EXPECT_EQ(StoredNow(file), SomeLists()) << schema;
    }
}

namespace {

// Overwrites whole pages in the middle of the file, where a store of many rows keeps values.
void DamageTheMiddle(const fs::path& file) {
    const auto size = fs::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
    const std::string junk(3 * 4096, '\x5A');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

std::vector<fs::path> SetAside(const fs::path& folder, const fs::path& file) {
    std::vector<fs::path> aside;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
        if (e.path() != file)
            aside.push_back(e.path());
    }
    return aside;
}

}  // namespace

// Damage found anywhere in the file, at the load or at a save, sets the file aside and goes on
// with a new store; what a save was given is kept.
TEST(SqliteStore, DamageFoundPastTheFirstPageSetsTheFileAsideAndStartsANewStore) {
    StoredLists many;
    for (int i = 0; i < 10000; ++i)
        many.Alarms.push_back({"DAILY", "07:30:AM", "/home/u/alarm " + std::to_string(i), "?"});

    for (bool atTheSave : {false, true}) {
        TempFolder tmp;
        fs::path file = tmp.path() / "store.sqlite";
        StoreLists(file, many);
        SettingsSession session(SqliteStoreOpener(file));
        if (!atTheSave)
            DamageTheMiddle(file);
        const std::string damaged = ReadFile(file);
        LoadResult r = session.Load();

        if (atTheSave) {
            ASSERT_EQ(r.lists, many);
            DamageTheMiddle(file);
            SaveResult s = session.Save(SomeLists());
            EXPECT_TRUE(s.saved);
            ASSERT_EQ(s.reports.size(), 1u);
        } else {
            EXPECT_FALSE(r.failed) << (r.reports.empty() ? "" : r.reports.back());
            EXPECT_EQ(r.lists, StoredLists{});
            ASSERT_EQ(r.reports.size(), 1u);
            EXPECT_TRUE(session.Save(SomeLists()).saved);
        }
        std::vector<fs::path> aside = SetAside(tmp.path(), file);
        ASSERT_EQ(aside.size(), 1u) << atTheSave;
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(),
                                     std::regex(R"(store\.sqlite\.damaged-\d{8}-\d{6})")))
            << aside[0];
        if (!atTheSave) {
            EXPECT_EQ(ReadFile(aside[0]), damaged);
            EXPECT_NE(r.reports[0].find("'" + aside[0].string() + "'"), std::string::npos)
                << r.reports[0];
        }
        EXPECT_EQ(StoredNow(file), SomeLists()) << atTheSave;
    }
}

// A copy that may not write the store (another copy may be using it) leaves even a damaged
// file where it is, as it found it.
TEST(SqliteStore, ACopyWithSavesBlockedLeavesADamagedFileAlone) {
    StoredLists many;
    for (int i = 0; i < 10000; ++i)
        many.Alarms.push_back({"DAILY", "07:30:AM", "/home/u/alarm " + std::to_string(i), "?"});
    TempFolder tmp;
    const fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, many);
    DamageTheMiddle(file);
    const std::string damaged = ReadFile(file);
    SettingsSession session(SqliteStoreOpener(file));
    session.BlockSaves("Cannot open the lock file");
    LoadResult r = session.Load();
    EXPECT_TRUE(SetAside(tmp.path(), file).empty());
    EXPECT_EQ(ReadFile(file), damaged);
    EXPECT_FALSE(session.Save(SomeLists()).saved);
    EXPECT_EQ(ReadFile(file), damaged);
}

// The journal of a damaged file goes with it: left behind, it would be rolled into the new
// store. Two files set aside within one second are both kept.
TEST(SqliteStore, AFileSetAsideTakesItsJournalAlongAndNeverReplacesAnother) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    fs::path journal = tmp.path() / "store.sqlite-journal";
    std::map<std::string, std::string> reported;  // the store's lists, where it went
    for (const StoredLists& lists : {SomeLists(), OtherLists()}) {
        StoreLists(file, lists);
        OpenedStore opened = OpenSqliteStore(file);
        opened.store.reset();
        WriteFile(journal, "journal of " + std::to_string(lists.Alarms.size()));
        reported[opened.setAside()] = std::to_string(lists.Alarms.size());
    }
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_FALSE(fs::exists(file));
    std::vector<fs::path> aside = SetAside(tmp.path(), file);
    ASSERT_EQ(aside.size(), 4u);
    std::set<std::string> alarmCounts;
    for (const fs::path& path : aside) {
        const std::string name = path.filename().string();
        if (name.ends_with("-journal"))
            continue;
        EXPECT_TRUE(
            std::regex_match(name, std::regex(R"(store\.sqlite\.damaged-\d{8}-\d{6}(-2)?)")))
            << name;
        // Read before the store is opened: SQLite would take the journal for its own.
        const std::string journalText = ReadFile(path.string() + "-journal");
        const std::string count = std::to_string(StoredNow(path).Alarms.size());
        alarmCounts.insert(count);
        EXPECT_EQ(journalText, "journal of " + count);
        bool named = false;
        for (const auto& [report, c] : reported)
            named |= c == count && report.find("'" + path.string() + "'") != std::string::npos;
        EXPECT_TRUE(named) << name;
    }
    EXPECT_EQ(alarmCounts, (std::set<std::string>{"1", "2"}));
}

// Another program's write transaction is waited for within the busy timeout, not refused.
TEST(SqliteStore, ASaveWaitsForAnotherWriterToFinish) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, SomeLists());
    SettingsSession session(SqliteStoreOpener(file, std::chrono::seconds(20)));
    ASSERT_EQ(session.Load().lists, SomeLists());

    SQLite::Database other(file.c_str(), SQLite::OPEN_READWRITE);
    other.exec("BEGIN IMMEDIATE");
    other.exec("INSERT INTO keys(path) VALUES('Software\\Other')");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        other.exec("COMMIT");
    });
    bool saved = false;
    try {
        saved = session.Save(OtherLists()).saved;
    } catch (const Error& e) {
        ADD_FAILURE() << e.what();
    }
    release.join();
    EXPECT_TRUE(saved);
    EXPECT_EQ(StoredNow(file), OtherLists());
}

// Whoever reads a key with the sqlite3 tool in the store's listing order sees "0" to "N-1",
// also where the values were first created in another order.
TEST(SqliteStore, AfterASaveAKeyListsItsValuesInOrder) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, StoredLists{});
    {
        SQLite::Database db(file.c_str(), SQLite::OPEN_READWRITE);
        for (const char* name : {"10", "0", "2", "1", "3", "4", "5", "6", "7", "8", "9"}) {
            db.exec(std::string("INSERT INTO reg_values(key_id, name, type, data) SELECT id, '") +
                    name +
                    "', 1, 'DAILY|07:30:AM|/seeded|?|' FROM keys WHERE path LIKE "
                    "'%\\Alarms'");
        }
    }
    SettingsSession session(SqliteStoreOpener(file));
    ASSERT_EQ(session.Load().lists.Alarms.size(), 11u);
    for (std::size_t count : {11, 3, 12, 2, 10}) {
        StoredLists lists;
        for (std::size_t i = 0; i < count; ++i) {
            lists.Alarms.push_back({"DAILY", "07:30:AM", "/a" + std::to_string(i), "?"});
            lists.Defaults.push_back({".e" + std::to_string(count + i), "Self"});
        }
        ASSERT_TRUE(session.Save(lists).saved);

        SQLite::Database db(file.c_str(), SQLite::OPEN_READONLY);
        for (std::string_view key : {kAlarmsKey, kDefaultsKey}) {
            SQLite::Statement q(db,
                                "SELECT name FROM reg_values WHERE key_id = (SELECT id FROM "
                                "keys WHERE path = ?) ORDER BY id");
            q.bind(1, std::string(key));
            std::vector<std::string> names, want;
            while (q.executeStep())
                names.push_back(q.getColumn(0).getString());
            for (std::size_t i = 0; i < count; ++i)
                want.push_back(std::to_string(i));
            EXPECT_EQ(names, want) << key << " after saving " << count;
        }
        EXPECT_EQ(StoredNow(file), lists);
    }
}

namespace {

// Values of the recent list seeded as the sqlite3 tool may leave them: each reads as text,
// none is stored as a save stores text (REG_SZ, its bytes as a blob, nothing after them).
constexpr const char* kSeededForms =
    "INSERT INTO reg_values(key_id, name, type, data) SELECT id, v.column1, v.column2, "
    "v.column3 FROM keys, (VALUES ('0', 1, 'as TEXT'), ('1', 2, X'657870616E64'), "
    "('2', 1, X'6375740064726F70'), ('3', 1, NULL), ('4', 4, X''), ('5', 1, X'706C61696E')) AS v "
    "WHERE keys.path LIKE '%\\Recent'";

// The store's change counter (in the file's header), which every transaction that writes
// moves on.
std::string ChangeCounter(const fs::path& file) {
    return ReadFile(file).substr(24, 4);
}

}  // namespace

// The load reads a key in one query: it gives each value as ReadString gives it, unreadable
// ones with ReadString's message.
TEST(SqliteStore, ReadValuesAgreesWithReadingValueByValue) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, StoredLists{});
    {
        SQLite::Database db(file.c_str(), SQLite::OPEN_READWRITE);
        db.exec(kSeededForms);
        db.exec(
            "INSERT INTO reg_values(key_id, name, type, data) SELECT id, 'bad', 3, X'01' FROM "
            "keys WHERE path LIKE '%\\Recent'");
    }
    OpenedStore opened = OpenSqliteStore(file);
    ASSERT_TRUE(opened.store->OpenKey(kRecentKey));
    std::vector<std::string> names;
    for (const StoredValue& value : ValuesOf(*opened.store)) {
        names.push_back(value.name);
        try {
            EXPECT_EQ(value.text, opened.store->ReadString(value.name)) << value.name;
            EXPECT_FALSE(value.unreadable) << value.name;
        } catch (const UnreadableValueError& e) {
            EXPECT_EQ(value.unreadable, std::optional<std::string>(e.what())) << value.name;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "bad"}));
    EXPECT_EQ(names, opened.store->GetValueNames());
}

// A save leaves an unchanged entry alone only where it is stored exactly as the save would
// write it; one that merely reads the same is written anew as text.
TEST(SqliteStore, ASaveRewritesAValueThatOnlyReadsLikeItsEntry) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, StoredLists{});
    {
        SQLite::Database db(file.c_str(), SQLite::OPEN_READWRITE);
        db.exec(kSeededForms);
    }
    SettingsSession session(SqliteStoreOpener(file));
    LoadResult loaded = session.Load();
    ASSERT_EQ(loaded.lists.Recent,
              (std::vector<std::string>{"as TEXT", "expand", "cut", "", "", "plain"}));
    ASSERT_TRUE(session.Save(loaded.lists).saved);

    SQLite::Database db(file.c_str(), SQLite::OPEN_READONLY);
    SQLite::Statement rows(db,
                           "SELECT name || ' ' || type || ' ' || typeof(data) || ' ' || "
                           "hex(data) FROM reg_values ORDER BY id");
    std::vector<std::string> got;
    while (rows.executeStep())
        got.push_back(rows.getColumn(0).getString());
    EXPECT_EQ(got, (std::vector<std::string>{"0 1 blob 61732054455854", "1 1 blob 657870616E64",
                                             "2 1 blob 637574", "3 1 blob ", "4 1 blob ",
                                             "5 1 blob 706C61696E"}));
}

// At Exit the lists are mostly as they were loaded: such a save compares and writes nothing,
// and a changed entry is still written.
TEST(SqliteStore, ASaveOfTheListsAsStoredWritesNothing) {
    TempFolder tmp;
    fs::path file = tmp.path() / "store.sqlite";
    StoreLists(file, SomeLists());
    const std::string before = ChangeCounter(file);

    SettingsSession session(SqliteStoreOpener(file));
    ASSERT_EQ(session.Load().lists, SomeLists());
    ASSERT_TRUE(session.Save(SomeLists()).saved);
    EXPECT_EQ(ChangeCounter(file), before);

    StoredLists changed = SomeLists();
    changed.Alarms[1].Time = "10:15:AM";
    ASSERT_TRUE(session.Save(changed).saved);
    EXPECT_NE(ChangeCounter(file), before);
    EXPECT_EQ(StoredNow(file), changed);
}
