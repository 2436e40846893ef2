// A resolution runs on every keystroke in the file field and reads the associations afresh, so
// one warm resolution through the desktop's associations is the figure that matters. The desktop
// is the tests' own, so that the figure does not depend on the applications of this machine.
#include <benchmark/benchmark.h>

#include "core/association.h"
#include "desktop_fixture.h"
#include "platform/file_system.h"
#include "platform/gio_association_reader.h"

using namespace vantrel;

namespace {

void BM_ResolveExistingFile(benchmark::State& state, const char* name) {
    const std::string path = (DesktopFixture::Files() / name).string();
    const std::vector<DefaultsRow> defaults = {{".doc", "/usr/bin/word"}, {".mp3", "/usr/bin/vlc"}};
    const GioAssociationReader reader;
    // The first resolution of the process loads the desktop's entries.
    const std::string app = ResolveOpenWith(path, FileExists(path), defaults, reader);
    state.SetLabel(app);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ResolveOpenWith(path, FileExists(path), defaults, reader));
    }
}

// The application of the desktop entry, the desktop's opener for an entry that cannot be run
// directly, and a script that starts by itself.
BENCHMARK_CAPTURE(BM_ResolveExistingFile, program_of_entry, "note.txt");
BENCHMARK_CAPTURE(BM_ResolveExistingFile, opener, "doc.pdf");
BENCHMARK_CAPTURE(BM_ResolveExistingFile, runs_by_itself, "run.sh");

}  // namespace

int main(int argc, char** argv) {
    DesktopFixture desktop;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
