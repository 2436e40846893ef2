// Started by an alarm in the delay benchmark: appends the wall-clock time it began, in
// nanoseconds, to the file named by VANTREL_STAMP_OUT. A compiled program, so that the figure
// is the alarm's delay and not a shell's start.
#include <time.h>

#include <cstdio>
#include <cstdlib>

int main() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* out = std::getenv("VANTREL_STAMP_OUT");
    if (out == nullptr)
        return 2;
    std::FILE* file = std::fopen(out, "a");
    if (file == nullptr)
        return 1;
    std::fprintf(file, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    return std::fclose(file) == 0 ? 0 : 1;
}
