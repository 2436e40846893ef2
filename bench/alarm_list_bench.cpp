// The alarm check as the running program does it: the main window's timer handler over the rows
// its list shows, with no rows due and none finished, at a new minute every time.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "mixed_rows.h"
#include "qt/untMain.h"
#include "qt/untOpenWith.h"
#include "window_fixture.h"

using namespace vantrel;
using vantrel::bench::MixedRows;
using namespace vantrel::testing;
using namespace std::chrono;

namespace {

void BM_WindowCheck(benchmark::State& state) {
    FakeClock clock;
    clock.t = {2025y / March / 5, 10, 0, 0};
    RecordingLauncher launcher;
    FakeBoxes boxes;
    Associations associations;
    FakeFileDialog noFile;
    TfrmOpenWith openWith(OpenWithServices{associations, boxes, noFile});
    MainServices services{
        clock, launcher, boxes, associations, [](const std::string&) { return false; }, noFile};
    TfrmMain window(services, openWith);
    const auto n = static_cast<std::size_t>(state.range(0));
    StoredLists lists;
    lists.Alarms = MixedRows(n);
    window.Form().ShowLists(std::move(lists));
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // A new minute each time, so the gate lets the full check through.
        clock.t.minute ^= 1;
        window.Form().TmrAlarmTimer();
    }
    if (window.Form().Rows().RowCount() != n || !launcher.started.empty())
        state.SkipWithError("rows removed or launched");
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WindowCheck)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
