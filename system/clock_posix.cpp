// Linux: a monotonic clock.
#include <chrono>

#include "system/clock.h"

std::int32_t uptime_ms() {
    auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms.count()));
}
