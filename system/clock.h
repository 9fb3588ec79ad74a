// The millisecond clock, and the calendar's.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as a wrapping signed 32-bit value.
std::int32_t uptime_ms();

// Milliseconds gone by since `start` (an uptime_ms() value), right across the clock's wrap.
inline std::uint32_t ms_since(std::int32_t start) {
    return static_cast<std::uint32_t>(uptime_ms()) - static_cast<std::uint32_t>(start);
}

// Milliseconds since 1970-01-01 00:00 UTC by the system's calendar clock, which the user may set:
// for what goes by the calendar (the service's month), never for measuring time.
std::int64_t wall_clock_ms();
