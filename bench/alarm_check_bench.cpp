#include <benchmark/benchmark.h>

#include "core/alarm_check.h"

using namespace vantrel;
using namespace std::chrono;

namespace {
struct FixedClock : Clock {
    LocalDateTime t{2025y / March / 5, 9, 0, 0};
    LocalDateTime Now() const override { return t; }
};
struct NoLauncher : Launcher {
    void LaunchFile(const std::string&, const std::string&) override {}
};
struct NullStatus : StatusSink {
    void SetStatusText(int, const std::string&) override {}
};

// Daily, weekday and dates rows in turn, none due at 09:00 on Wednesday the 5th of March 2025
// and none finished.
std::vector<AlarmRow> MixedRows(std::size_t n) {
    std::vector<AlarmRow> rows;
    for (std::size_t i = 0; i < n; ++i) {
        std::string file = "/home/user/Music/alarm " + std::to_string(i) + ".mp3";
        switch (i % 3) {
            case 0:
                rows.push_back({"DAILY", "07:30:AM", file, "/usr/bin/vlc"});
                break;
            case 1:
                rows.push_back(
                    {"DAYS(Sun, Mon, Tue, Thu, Fri, Sat)", "09:00:AM", file, "/usr/bin/vlc"});
                break;
            default:
                rows.push_back(
                    {"DATES(01/04/2025, 12/05/2025, 30/12/2030)", "09:00:AM", file, "Self"});
        }
    }
    return rows;
}

void BM_FullCheck(benchmark::State& state) {
    std::vector<AlarmRow> rows = MixedRows(static_cast<std::size_t>(state.range(0)));
    VectorRowList list(rows);
    FixedClock clock;
    NoLauncher launcher;
    NullStatus status;
    AlarmCheck check(clock, launcher, status);
    for (auto _ : state) {
        check.ClearLastMinute();
        benchmark::DoNotOptimize(check.Tick(list));
    }
    if (rows.size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("rows removed");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FullCheck)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_GatedTick(benchmark::State& state) {
    std::vector<AlarmRow> rows = MixedRows(1000);
    VectorRowList list(rows);
    FixedClock clock;
    NoLauncher launcher;
    NullStatus status;
    AlarmCheck check(clock, launcher, status);
    check.Tick(list);
    for (auto _ : state) {
        benchmark::DoNotOptimize(check.Tick(list));
    }
}
BENCHMARK(BM_GatedTick);
}  // namespace
