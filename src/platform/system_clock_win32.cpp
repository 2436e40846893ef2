#include <windows.h>

#include "platform/system_clock.h"

namespace vantrel {

LocalDateTime SystemClock::Now() const {
    SYSTEMTIME local{};
    GetLocalTime(&local);
    LocalDateTime now;
    now.date =
        std::chrono::year_month_day{std::chrono::year{local.wYear},
                                    std::chrono::month{local.wMonth}, std::chrono::day{local.wDay}};
    now.hour = local.wHour;
    now.minute = local.wMinute;
    now.second = local.wSecond;
    return now;
}

}  // namespace vantrel
