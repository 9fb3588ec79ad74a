// The millisecond clock, and the calendar's.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as a wrapping signed 32-bit value.
std::int32_t uptime_ms();

// Milliseconds since 1970-01-01 00:00 UTC by the system's calendar clock, which the user may set:
// for what goes by the calendar (the service's month), never for measuring time.
std::int64_t wall_clock_ms();
