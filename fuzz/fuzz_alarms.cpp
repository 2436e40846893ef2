// Arbitrary row texts through the text routines and the alarm check: nothing may crash, and
// the routines must agree with each other.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/alarm_check.h"
#include "support/fake_clock.h"
#include "support/recording_launcher.h"

using namespace vantrel;
using vantrel::testing::FakeClock;
using vantrel::testing::RecordingLauncher;

namespace {
struct NullStatus : StatusSink {
    void SetStatusText(int, const std::string&) override {}
};

void Check(bool ok) {
    if (!ok)
        std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5)
        return 0;
    // The first five bytes choose the clock, each field from a byte of its own over its whole
    // range: any valid date of 2010 to 2039 (the 29th to the 31st included), any hour and
    // minute. The rest are '\n'-separated texts taken four at a time.
    using namespace std::chrono;
    FakeClock clock;
    const year y{2010 + data[0] % 30};
    const month m{1u + data[1] % 12u};
    const unsigned days = static_cast<unsigned>((y / m / last).day());
    // The high bits: Central European summer time, and a last check up to a few days before
    // with the missed alarms' limit from off to a day.
    clock.centralEuropean = (data[1] & 0x80) != 0;
    clock.Set(y / m / day{1u + data[2] % days}, data[3] % 24, data[4] % 60);
    Check(clock.t.date.ok());
    const int missedHours = (data[3] >> 5) * 24 / 7;
    const long long lastCheck =
        MinuteNumber(MinuteOf(clock.t)) - (data[0] >> 5) * (data[4] >> 2) * 13 - 1;
    std::string text(reinterpret_cast<const char*>(data + 5), size - 5);

    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t nl = text.find('\n', start);
        pieces.push_back(
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    for (const std::string& p : pieces) {
        for (long long n = -1; n < 4; ++n) {
            std::string field = GetField(p, n, '|');
            Check(field.size() <= p.size());
        }
        std::vector<std::string_view> entries = ListEntries(p);
        for (std::size_t n = 0; n < entries.size() && n < 8; ++n) {
            Check(GetListEntry(p, static_cast<long long>(n)) == entries[n]);
        }
        std::string t = Trim(p);
        Check(t.empty() || (static_cast<unsigned char>(t.front()) > 32 &&
                            static_cast<unsigned char>(t.back()) > 32));
        try {
            std::chrono::year_month_day d = ParseDate(p);
            Check(d.ok());
        } catch (const ConvertError&) {
        }
        try {
            (void)StrToInt(p);
        } catch (const ConvertError&) {
        }
    }

    std::vector<AlarmRow> rows;
    for (std::size_t i = 0; i + 3 < pieces.size(); i += 4) {
        rows.push_back({pieces[i], pieces[i + 1], pieces[i + 2], pieces[i + 3]});
    }
    VectorRowList list(rows);
    RecordingLauncher launcher;
    NullStatus status;
    AlarmCheck check(clock, launcher, status);
    check.SetMissedHours(missedHours);
    CheckRecord record;
    record.lastCheck = CheckedMinute{MinuteFromNumber(lastCheck)};
    check.Restore(record);
    std::size_t before = rows.size();
    check.Tick(list);
    Check(rows.size() <= before);
    // Late or on time, a row starts once.
    Check(launcher.started.size() <= before);
    const std::size_t first = launcher.started.size();
    check.ClearLastMinute();
    check.Tick(list);  // the same minute again starts nothing twice
    Check(launcher.started.size() == first);
    return 0;
}
