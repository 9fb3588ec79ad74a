// Windows: the system tick count.
#include <windows.h>

#include "text/clock.h"

std::int32_t uptime_ms() { return static_cast<std::int32_t>(GetTickCount()); }
