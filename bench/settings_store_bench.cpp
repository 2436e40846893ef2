// The load at start-up and the save at Exit of a large set of lists, on the SQLite store in a
// temporary folder (so on this machine's disk, syncs included).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/sqlite_registry_store.h"

using namespace vantrel;
namespace fs = std::filesystem;

namespace {

// The given number of alarm rows, a full recent list and 100 defaults rows; the two variants
// differ in every entry.
StoredLists LargeLists(int alarms, int variant = 0) {
    const std::string v = std::to_string(variant);
    StoredLists lists;
    for (int i = 0; i < alarms; ++i) {
        std::string n = std::to_string(i);
        lists.Alarms.push_back({i % 3 ? "DAILY" : "DATES(01/04/2025, 12/05/2025, 30/12/2030)",
                                "07:30:AM", "/home/user/Music/" + v + "/alarm " + n + ".mp3",
                                "/usr/bin/vlc"});
    }
    for (int i = 0; i < 10; ++i) {
        lists.Recent.push_back("/home/user/Music/" + v + "/alarm " + std::to_string(i) + ".mp3");
    }
    for (int i = 0; i < 100; ++i) {
        lists.Defaults.push_back({".ext" + std::to_string(i), "/usr/bin/app" + v});
    }
    return lists;
}

class Folder {
  public:
    Folder() {
        std::string pattern = fs::temp_directory_path() / "vantrel-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path File() const { return path_ / "store.sqlite"; }

  private:
    fs::path path_;
};

// Arguments: the number of alarms; 0 for the lists as they were loaded, the usual Exit, or 1
// for every entry changed since the last save.
void BM_SaveSettings(benchmark::State& state) {
    Folder folder;
    const int alarms = static_cast<int>(state.range(0));
    const StoredLists lists[] = {LargeLists(alarms, 0), LargeLists(alarms, 1)};
    SettingsSession session(SqliteStoreOpener(folder.File()));
    session.Load();
    session.Save(lists[0]);
    std::size_t next = 0;
    for (auto _ : state) {
        next = (next + static_cast<std::size_t>(state.range(1))) % 2;
        if (!session.Save(lists[next]).saved) {
            state.SkipWithError("not saved");
        }
    }
}
BENCHMARK(BM_SaveSettings)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

void BM_LoadSettings(benchmark::State& state) {
    Folder folder;
    const StoredLists lists = LargeLists(static_cast<int>(state.range(0)));
    {
        SettingsSession session(SqliteStoreOpener(folder.File()));
        session.Load();
        session.Save(lists);
    }
    for (auto _ : state) {
        SettingsSession session(SqliteStoreOpener(folder.File()));
        LoadResult r = session.Load();
        if (r.lists.Alarms.size() != lists.Alarms.size()) {
            state.SkipWithError("not loaded");
        }
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_LoadSettings)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
