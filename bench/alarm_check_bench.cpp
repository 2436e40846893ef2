/*
 * Times the alarm check with a fake clock that nobody advances and stubs that launch and show
 * nothing. One benchmark runs the full check at growing list sizes and fits the times to a linear
 * cost; the other repeats a tick within one minute.
 */
#include <benchmark/benchmark.h>

#include "core/alarm_check.h"
#include "mixed_rows.h"
#include "support/fake_clock.h"

using namespace vantrel;
using vantrel::bench::MixedRows;
using vantrel::testing::FakeClock;

namespace {
struct NoLauncher : Launcher {
    void LaunchFile(const std::string&, const std::string&) override {}
};
struct NullStatus : StatusSink {
    void SetStatusText(int, const std::string&) override {}
};

void BM_FullCheck(benchmark::State& state) {
    std::vector<AlarmRow> rows = MixedRows(static_cast<std::size_t>(state.range(0)));
    VectorRowList list(rows);
    FakeClock clock;
    NoLauncher launcher;
    NullStatus status;
    AlarmCheck check(clock, launcher, status);
    for (auto _ : state) {
        // The clock stands still, so without this the passes after the first would stop at the
        // minute gate.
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
    FakeClock clock;
    NoLauncher launcher;
    NullStatus status;
    AlarmCheck check(clock, launcher, status);
    // Uses up the current minute, so the loop times the gate alone.
    check.Tick(list);
    for (auto _ : state) {
        benchmark::DoNotOptimize(check.Tick(list));
    }
}
BENCHMARK(BM_GatedTick);
}  // namespace
