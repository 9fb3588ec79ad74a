// The millisecond clock.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary start, as a wrapping signed 32-bit value.
std::int32_t uptime_ms();
