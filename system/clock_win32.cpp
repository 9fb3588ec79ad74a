// Windows: the system tick count, and the system time for the calendar.
#include <windows.h>

#include "system/clock.h"

std::int32_t uptime_ms() { return static_cast<std::int32_t>(GetTickCount()); }

std::int64_t wall_clock_ms() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    // 100 ns units since 1601-01-01; 1970 is 11 644 473 600 s later.
    const std::int64_t units = (static_cast<std::int64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return units / 10000 - 11644473600000LL;
}
