// Windows: the system tick count.
#include <windows.h>

#include "system/clock.h"

std::int32_t uptime_ms() { return static_cast<std::int32_t>(GetTickCount()); }
