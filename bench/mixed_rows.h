// The alarm list the check benchmarks run over: daily, weekday and dates rows in turn, none due
// at 09:00, 10:00 or 10:01 on Wednesday the 5th of March 2025 and none finished.
#pragma once

#include <string>
#include <vector>

#include "core/alarm_check.h"

namespace vantrel::bench {

inline std::vector<AlarmRow> MixedRows(std::size_t n) {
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

}  // namespace vantrel::bench
